/*
 * The page turns a typed team name into a list of rows. The text is checked at every edit and
 * again when the search button is pressed; a text that passes goes to the menu page, whose answer
 * comes back later through a callback and is built into rows by the base list. Start and a joined
 * team both go through ResetUI, so they leave the same empty, hidden page.
 */
#include "game/teams/screens/GuildSearchPage.h"

#include "engine/ui/InputField.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTextRules.h"

namespace orvane {

void GuildSearchPage::Start() {
  GuildListPage::Start();
  ResetUI();
  if (GuildController* guild = _guildController.Get())
    guild->OnGuildJoin.Subscribe(this, &GuildSearchPage::OnGuildJoin);
}

void GuildSearchPage::OnDestroy() {
  if (GuildController* guild = _guildController.Get())
    guild->OnGuildJoin.Unsubscribe(this, &GuildSearchPage::OnGuildJoin);
  GuildListPage::OnDestroy();
}

engine::InputField* GuildSearchPage::SearchGuildsInputField() const { return _searchGuildsInputField.Get(); }

void GuildSearchPage::ResetUI() {
  SetContentActive(false);
  // The text is emptied without raising the change event, so a reset does not run the input
  // handler.
  if (engine::InputField* field = _searchGuildsInputField.Get()) field->SetTextWithoutNotify("");
  ClearRows();
}

void GuildSearchPage::OnSearchGuildNameInputFieldValueChanged() {
  engine::InputField* field = _searchGuildsInputField.Get();
  if (field == nullptr) return;
  const std::string text = field->GetText();
  // Empty text passes, so clearing the field brings no message.
  if (!text.empty() && !GuildTextRules::IsSupported(text)) {
    ShowInfo(GuildTextRules::Message("This character{0}is not supported!"));
    field->SetText(GuildTextRules::WithoutLastCharacter(text));
  }
}

void GuildSearchPage::OnClearButtonClicked() {
  if (engine::InputField* field = _searchGuildsInputField.Get()) field->SetText("");
}

void GuildSearchPage::OnSearchGuildsButtonClicked() {
  PlayClickButtonAudio();
  const engine::InputField* field = _searchGuildsInputField.Get();
  const std::string text = field != nullptr ? field->GetText() : std::string();
  // "ab" has length 2 and is refused, "abc" goes on; a missing field counts as empty text and gets
  // the same message.
  if (GuildTextRules::Length(text) <= 2) {
    ShowInfo(GuildTextRules::Message("At least three characters{0}needed!"));
    return;
  }
  if (!GuildTextRules::IsSupported(text)) {
    ShowInfo(GuildTextRules::Message("This character{0}is not supported!"));
    return;
  }
  GuildMenuPage* menu = MenuPage();
  if (menu == nullptr) return;
  // The answer can arrive after the page has been destroyed; the reference then yields null and no
  // rows are built.
  engine::Ref<GuildSearchPage> self(this);
  menu->SearchGuilds(
      text,
      [self](const std::vector<GuildInfoDTO>& guilds) {
        if (GuildSearchPage* page = self.Get()) page->BuildRows(guilds);
      },
      false);
}

}  // namespace orvane
