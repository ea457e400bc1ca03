/*
 * Builds the store screens as object trees in code and gives each screen's component the pieces it
 * drives in one SceneReferences record. The store page and the menu's store page share
 * BuildStoreList, a template that binds the same rows to either page class, while the gold popup
 * lays out its own fixed grid and optional rows. A screen builder adds its component first, since
 * the button handlers capture that pointer, and calls SetSceneReferences last, because the filled
 * record is moved away there. Register puts the page, popup and coin builders under their prefab
 * names; the menu page is built by a direct call into a rectangle that already exists.
 */
#include "game/monetisation/StorePopupTemplates.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/UiBuilder.h"
#include "game/core/UiLists.h"
#include "game/menu/GoldBarUI.h"
#include "game/monetisation/StoreMenuPage.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

// Anchors are fractions of the parent's rectangle, with y growing upwards. A child anchored at
// kTop therefore needs a negative y to lie inside its parent: {0, -80} puts it 80 below the top
// edge.
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kTop{0.5f, 1.0f};
// The width fits the list content made in BuildStoreList: 920 less a padding of 10 on each side
// leaves 900. Change these values together.
constexpr engine::Vec2 kRowSize{900, 170};
// The height the menu's tab bar covers at the bottom of every page.
constexpr float kMenuTabBarHeight = 250.0f;

// One list row: a plate with a title, an optional icon at the left and a button at the right.
struct Row {
  GameObject* root = nullptr;
  engine::Button* button = nullptr;
  engine::Text* caption = nullptr;
  // Stays null when MakeRow gets an empty icon name, as for the MoreOffer row, so check it before
  // use.
  engine::Image* icon = nullptr;
};

// Builds the parts the list rows have in common and leaves the click handler to the caller. The
// caption starts empty and serves several ends: a price, the claim text, the "more" text or the
// video's amount. The plate's position is {0, 0} because the list, not this function, spaces the
// rows.
Row MakeRow(RectTransform* content, const std::string& name, const std::string& title, const std::string& icon,
            const std::string& buttonSprite = "ButtonGreen") {
  Row row;
  engine::Image* plate = UiBuilder::Image(name, content, kTop, {0, 0}, kRowSize, "ListRow");
  row.root = plate->GetGameObject();
  RectTransform* rt = row.root->GetRectTransform();
  if (!icon.empty()) row.icon = UiBuilder::Image("Icon", rt, kCentre, {-370, 0}, {120, 120}, icon);
  UiBuilder::Label("Title", rt, kCentre, {-110, 0}, {380, 150}, title, 44, TextAnchor::MiddleLeft);
  row.button = UiBuilder::Button("BuyButton", rt, kCentre, {300, 0}, {260, 120}, buttonSprite);
  row.caption = UiBuilder::Label("Price", row.button->GetTransform(), kCentre, {0, 0}, {240, 110}, "", 44);
  return row;
}

// The store list, shared by the store screens: a scroll view of `size` at `position` in `parent`
// with every row, bound to the page's handlers.
template <class Page>
void BuildStoreList(RectTransform* parent, Page* page, engine::Vec2 position, engine::Vec2 size, StoreRows& rows) {
  // The list.
  RectTransform* view = UiBuilder::Rect("StoreScrollView", parent, kCentre, position, size);
  // Clips the rows that scroll beyond the view's edges; without it the list would draw over the
  // header and whatever lies below.
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  const VerticalListParts listParts = BuildVerticalListContent(view, 920, 16.0f, {10, 10, 10, 10});
  RectTransform* content = listParts.content;
  engine::ScrollRect* scroll = listParts.scroll;
  rows._storeScrollRect = scroll;
  rows._storeScrollRectTransform = view;

  // Sized before any row is made, because buyRow writes by index and the indices do not come in
  // order: the starter offer writes entry 12 first, the beginner bundle entry 0 later. The highest
  // index used below is 14.
  rows._goldPriceTextList.resize(StoreRows::kPriceProductIds.size());
  auto buyRow = [&](const std::string& name, const std::string& title, const std::string& icon, int priceIndex,
                    void (Page::*onClick)()) {
    Row row = MakeRow(content, name, title, icon);
    // The index is the product's place in StoreRows::kPriceProductIds, not the row's place in the
    // list. A negative index means there is no price to show: the survey row passes -1 and its
    // caption is not recorded.
    if (priceIndex >= 0) rows._goldPriceTextList[static_cast<std::size_t>(priceIndex)] = row.caption;
    // The inner lambda copies page and onClick, since it runs on a click, long after buyRow and
    // its parameters are gone. The page must be alive whenever the button can be clicked.
    row.button->OnClick().Subscribe(page, [page, onClick] { (page->*onClick)(); });
    return row;
  };
  // A bundle row: gold and lives (or energy) for a while; its icon and its lives or energy line
  // follow the look.
  auto bundleRow = [&](const std::string& name, const std::string& title, int priceIndex, void (Page::*onClick)()) {
    Row row = buyRow(name, title, "HeartIcon", priceIndex, onClick);
    // The five bundle lists grow together, one entry a call, so one index means the same bundle in
    // all of them. Entries follow the order of the calls, not the price index: the starter offer
    // is entry 0 here with price 12, and the beginner bundle is entry 1 with price 0. Moving a
    // bundleRow call shifts the entries of the bundles after it.
    rows._goldImages.emplace_back(row.icon);
    rows._lifeSprites.emplace_back("HeartIcon");
    rows._energySprites.emplace_back("EnergyIcon");
    RectTransform* rt = row.root->GetRectTransform();
    // The life line and the energy line share one position and size and are both built active, so
    // the page has to hide one of them or the two texts overlap.
    rows._lifeParents.emplace_back(
        UiBuilder::Label("LifeLine", rt, kCentre, {-110, -55}, {380, 50}, "无限体力", 30, TextAnchor::MiddleLeft)
            ->GetGameObject());
    rows._energyParents.emplace_back(
        UiBuilder::Label("EnergyLine", rt, kCentre, {-110, -55}, {380, 50}, "无限能量", 30, TextAnchor::MiddleLeft)
            ->GetGameObject());
    return row;
  };

  // Rows in list order; the page moves only the video row (to 14 or 12) and the bundles.
  Row starter = bundleRow("StarterOffer", "新手礼包", 12, &Page::OnBuyStarterOfferClicked);
  rows._starterOfferParent = starter.root;
  rows._starterOfferTimerText = UiBuilder::Label("TimerText", starter.root->GetTransform(), kCentre, {-110, 55},
                                                 {380, 50}, "", 30, TextAnchor::MiddleLeft);
  // Made with buyRow rather than bundleRow, so this offer has a price label but no entry in the
  // bundle lists.
  Row removeAdsOffer = buyRow("RemoveAdsOffer", "去广告礼包", "RemoveAdsButton", 13, &Page::OnBuyRemoveAdsOfferClicked);
  rows._removeAdsOfferParent = removeAdsOffer.root;
  rows._removeAdsOfferTimerText = UiBuilder::Label("TimerText", removeAdsOffer.root->GetTransform(), kCentre,
                                                   {-110, 55}, {380, 50}, "", 30, TextAnchor::MiddleLeft);
  Row subscription = MakeRow(content, "Subscription", "会员", "CrownRushIcon");
  // Decided at compile time for each page class. A page without this handler still compiles and
  // still gets the row, but a click on its button then has no subscriber from here.
  if constexpr (requires { &Page::OnSubscriptionButtonClicked; }) {
    subscription.button->OnClick().Subscribe(page, [page] { page->OnSubscriptionButtonClicked(); });
  }
  rows._subscriptionParent = subscription.root;
  // The subscription's price has a field of its own and takes no entry in the indexed price list,
  // which is why the row comes from MakeRow directly.
  rows._subscriptionPriceText = subscription.caption;

  Row freeGold = MakeRow(content, "FreeGold", "免费金币", "FreeGoldButton");
  rows._freeGoldParent = freeGold.root;
  rows._freeGoldButton = freeGold.button;
  freeGold.button->OnClick().Subscribe(page, [page] { page->OnFreeGoldButtonClicked(); });
  rows._freeGoldClaimText = freeGold.caption;
  freeGold.caption->SetText("领取");
  // Lies exactly over the claim text on the button, both centred at 240 by 110, so the page should
  // show one at a time: the claim text when the gold can be taken, the time while it cannot.
  rows._freeGoldTimeText =
      UiBuilder::Label("TimeText", freeGold.button->GetTransform(), kCentre, {0, 0}, {240, 110}, "", 40);
  rows._freeGoldAmountText = UiBuilder::Label("AmountText", freeGold.root->GetTransform(), kCentre, {-110, -55},
                                              {380, 50}, "100", 30, TextAnchor::MiddleLeft);
  rows._freeGoldWarning =
      UiBuilder::Image("Warning", freeGold.button->GetTransform(), kCentre, {120, 50}, {50, 50}, "CountBadge")
          ->GetGameObject()
          ->GetRectTransform();
  // The badge starts hidden, so a newly built row gives no warning until the page turns it on.
  rows._freeGoldWarning->GetGameObject()->SetActive(false);

  // The six bundles from here take prices 0 to 5 in order. Together with the starter offer they
  // make seven entries in the bundle lists, with the legendary bundle as entry 6.
  rows._beginnerBundleParent = bundleRow("BeginnerBundle", "新手礼包", 0, &Page::OnBuyBeginnerBundleClicked).root;
  rows._masterBundleParent = bundleRow("MasterBundle", "大师礼包", 1, &Page::OnBuyMasterBundleClicked).root;
  rows._superBundleParent = bundleRow("SuperBundle", "超级礼包", 2, &Page::OnBuySuperBundleClicked).root;
  rows._megaBundleParent = bundleRow("MegaBundle", "巨型礼包", 3, &Page::OnBuyMegaBundleClicked).root;
  rows._giantBundleParent = bundleRow("GiantBundle", "巨人礼包", 4, &Page::OnBuyGiantBundleClicked).root;
  rows._legendaryBundleParent = bundleRow("LegendaryBundle", "传奇礼包", 5, &Page::OnBuyLegendaryBundleClicked).root;
  // Price 14 belongs to this plain row; the timed offer above, with the same icon, uses price 13.
  // They are separate products with separate handlers.
  rows._removeAdsParent = buyRow("RemoveAds", "去广告", "RemoveAdsButton", 14, &Page::OnBuyRemoveAdsClicked).root;
  rows._surveyParent = buyRow("Survey", "问卷调查", "InfoPanel", -1, &Page::OnSurveyButtonClicked).root;
  // The gold rows use prices 6 to 11. These indices fit StoreRows::kPriceProductIds and differ
  // from those of the gold popup, whose own shorter list starts with the 150 gold product at 0.
  rows._gold150Parent = buyRow("Gold150", "150 金币", "GoldIcon", 6, &Page::OnBuyGold150Clicked).root;
  rows._gold500Parent = buyRow("Gold500", "500 金币", "GoldIcon", 7, &Page::OnBuyGold500Clicked).root;
  rows._gold1000Parent = buyRow("Gold1000", "1000 金币", "GoldIcon", 8, &Page::OnBuyGold1000Clicked).root;
  rows._gold2000Parent = buyRow("Gold2000", "2000 金币", "GoldIcon", 9, &Page::OnBuyGold2000Clicked).root;
  rows._gold4000Parent = buyRow("Gold4000", "4000 金币", "GoldIcon", 10, &Page::OnBuyGold4000Clicked).root;
  rows._gold8000Parent = buyRow("Gold8000", "8000 金币", "GoldIcon", 11, &Page::OnBuyGold8000Clicked).root;
  Row more = MakeRow(content, "MoreOffer", "更多优惠", "", "ButtonBlue");
  more.caption->SetText("更多");
  more.button->OnClick().Subscribe(page, [page] { page->OnMoreOfferButtonClicked(); });
  rows._moreOfferParent = more.root;

  Row video = MakeRow(content, "FreeGoldAd", "看视频得金币", "GoldIcon");
  rows._freeGoldAdParent = video.root;
  rows._freeGoldAdButton = video.button;
  video.button->OnClick().Subscribe(page, [page] { page->OnFreeGoldAdButtonClicked(); });
  rows._freeGoldAdRewardedImage =
      UiBuilder::Image("RewardedImage", video.button->GetTransform(), kCentre, {-70, 0}, {80, 80}, "VideoIcon");
  rows._freeGoldAdAmountText = video.caption;
  // Shares its place on the button with the amount caption, so the two should not be visible
  // together.
  rows._freeGoldAdTimeText =
      UiBuilder::Label("TimeText", video.button->GetTransform(), kCentre, {0, 0}, {240, 110}, "", 40);
  rows._freeGoldAdPreloader =
      UiBuilder::Image("Preloader", video.button->GetTransform(), kCentre, {0, 0}, {80, 80}, "Preloader")
          ->GetGameObject();
  rows._freeGoldAdPreloader->SetActive(false);
  // Built active but with empty text, so it shows nothing until a text is set. The record keeps
  // its object, through which the page can switch the whole label on or off.
  rows._freeGoldAdRewardedVideoLimitUI = UiBuilder::Label("RewardedVideoLimit", video.root->GetTransform(), kCentre,
                                                          {-110, -55}, {380, 50}, "", 30, TextAnchor::MiddleLeft)
                                             ->GetGameObject();
}

void BuildStorePage(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* page = root.AddComponent<StorePage>();
  StorePage::SceneReferences r;
  // An alias into r: BuildStoreList fills the very record that is moved into the page at the end,
  // so it must not be used after that move.
  StoreRows& rows = r._rows;
  RectTransform* panel = UiBuilder::Image("Panel", root.GetTransform(), kCentre, {0, -40}, {1000, 1720}, "Panel")
                             ->GetGameObject()
                             ->GetRectTransform();
  UiBuilder::Image("Header", panel, kTop, {0, -80}, {760, 130}, "PopupHeader");
  UiBuilder::Label("HeaderText", panel, kTop, {0, -80}, {700, 120}, "商店", 64);
  engine::Button* close = UiBuilder::Button("CloseButton", panel, kTop, {440, -70}, {110, 110}, "CloseButton");
  close->OnClick().Subscribe(page, [page] { page->OnCloseButtonClicked(); });

  // The page's own gold counter.
  RectTransform* counter = UiBuilder::Image("GoldCounter", panel, kTop, {-300, -200}, {320, 90}, "BarBackground")
                               ->GetGameObject()
                               ->GetRectTransform();
  r._currentGoldImage = UiBuilder::Image("GoldImage", counter, kCentre, {-140, 0}, {90, 90}, "GoldIcon")
                            ->GetGameObject()
                            ->GetRectTransform();
  r._currentGoldText = UiBuilder::Label("CurrentGoldText", counter, kCentre, {30, 0}, {230, 80}, "0", 48);
  r._collectAmountText = UiBuilder::Label("CollectAmountText", counter, kCentre, {0, 0}, {300, 80}, "", 52);
  r._collectAmountText->GetGameObject()->SetActive(false);

  // The numbers leave room for the header and the counter. In the 1720 high panel the list runs
  // from 590 above the centre to 810 below it, which leaves 270 free at the top and 50 at the
  // bottom; the counter ends 245 below the top edge.
  BuildStoreList(panel, page, {0, -110}, {960, 1400}, rows);

  r._collectGoldParent = UiBuilder::Rect("CollectGold", panel, kCentre, {0, 0}, {10, 10});
  // Just the name is kept. It leads to the coin built by BuildCoin once Register has run.
  r._collectGoldItemPrefab = StorePopupTemplates::kStoreCoin;
  // The blocking spinner over the whole page.
  RectTransform* spinner = UiBuilder::Stretched("Preloader", root.GetTransform());
  spinner->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.35f));
  UiBuilder::Image("Spinner", spinner, kCentre, {0, 0}, {160, 160}, "Preloader");
  spinner->GetGameObject()->SetActive(false);
  r._preloader = spinner->GetGameObject();
  page->SetSceneReferences(std::move(r));
}

void BuildStorePopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<StorePopup>();
  StorePopup::SceneReferences r;
  // Drawn at twice the reference size and shown at half, as the popups of the menu are.
  RectTransform* content = UiBuilder::Rect("Content", root.GetTransform(), kCentre, {0, 690}, {0, 0});
  // Every size and offset below is in doubled units: the 1890 wide frame covers 945 on screen.
  // Content itself has no size, so its origin, 690 above the root's centre, is the point the frame
  // hangs from.
  content->SetLocalScale(engine::Vec3(0.5f));
  engine::Image* shadow = UiBuilder::Image("Shadow", content, kCentre, {0, -18},
                                           {StorePopup::kWidth, StorePopup::kFullHeight}, "PopupShadow");
  // Same pivot as the background, so the shadow keeps its offset of 18 below it when both change
  // height.
  shadow->GetGameObject()->GetRectTransform()->SetPivot({0.5f, 1.0f});
  r._shodowTransform = shadow->GetGameObject()->GetRectTransform();
  engine::Image* frame = UiBuilder::Image("Background", content, kCentre, {0, 0},
                                          {StorePopup::kWidth, StorePopup::kFullHeight}, "PopupBackground");
  RectTransform* bg = frame->GetGameObject()->GetRectTransform();
  // With the pivot on the top edge a change of height moves just the bottom edge, and the children
  // anchored to kTop keep their places. Going from 2780 to 2150 lifts the bottom edge by 630
  // units, or 315 on screen.
  bg->SetPivot({0.5f, 1.0f});
  r._popupBackgroundTransform = bg;
  UiBuilder::Image("Header", bg, kTop, {0, -130}, {1700, 200}, "PopupHeader");
  UiBuilder::Label("HeaderText", bg, kTop, {0, -130}, {1500, 180}, "金币商店", 96);
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {850, -70}, {170, 170}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  RectTransform* counter = UiBuilder::Image("GoldCounter", bg, kTop, {0, -330}, {640, 150}, "BarBackground")
                               ->GetGameObject()
                               ->GetRectTransform();
  r._currentGoldImage = UiBuilder::Image("GoldImage", counter, kCentre, {-260, 0}, {150, 150}, "GoldIcon")
                            ->GetGameObject()
                            ->GetRectTransform();
  r._currentGoldText = UiBuilder::Label("CurrentGoldText", counter, kCentre, {60, 0}, {460, 130}, "0", 90);
  r._collectAmountText = UiBuilder::Label("CollectAmountText", counter, kCentre, {0, 0}, {500, 130}, "", 96);
  r._collectAmountText->GetGameObject()->SetActive(false);

  // Six gold rows in two columns, each with a buy button; the first four show their price.
  struct GoldRow {
    const char* name;
    const char* title;
    void (StorePopup::*onClick)();
  };
  // The first four entries must stand in the order of StorePopup::kPriceProductIds, because the
  // loop uses the same index for both.
  const GoldRow golds[] = {
      {"Gold150", "150", &StorePopup::OnBuyGold150Clicked},    {"Gold500", "500", &StorePopup::OnBuyGold500Clicked},
      {"Gold1000", "1000", &StorePopup::OnBuyGold1000Clicked}, {"Gold2000", "2000", &StorePopup::OnBuyGold2000Clicked},
      {"Gold4000", "4000", &StorePopup::OnBuyGold4000Clicked}, {"Gold8000", "8000", &StorePopup::OnBuyGold8000Clicked}};
  r._rows._goldPriceTextList.resize(StorePopup::kPriceProductIds.size());
  for (int i = 0; i < 6; ++i) {
    const float x = i % 2 == 0 ? -430.0f : 430.0f;
    // The integer division gives two cells to a line. Cell 0 lies at (-430, -620), cell 3 at (430,
    // -1000) and cell 5 at (430, -1380), so the grid ends at -1550, above the first optional row.
    const float y = -620.0f - 380.0f * static_cast<float>(i / 2);
    engine::Image* cell = UiBuilder::Image(golds[i].name, bg, kTop, {x, y}, {820, 340}, "ListRow");
    UiBuilder::Image("Icon", cell->GetTransform(), kCentre, {-270, 30}, {180, 180}, "GoldIcon");
    UiBuilder::Label("Title", cell->GetTransform(), kCentre, {60, 60}, {420, 120}, golds[i].title, 80,
                     TextAnchor::MiddleLeft);
    engine::Button* buy =
        UiBuilder::Button("BuyButton", cell->GetTransform(), kCentre, {90, -80}, {460, 140}, "ButtonGreen");
    engine::Text* price = UiBuilder::Label("Price", buy->GetTransform(), kCentre, {0, 0}, {440, 130}, "", 72);
    if (i < 4) r._rows._goldPriceTextList[static_cast<std::size_t>(i)] = price;
    // The handler copies the method pointer out of the array, since golds and i are local and gone
    // by the time of a click.
    buy->OnClick().Subscribe(popup, [popup, onClick = golds[i].onClick] { (popup->*onClick)(); });
  }

  // The three rows that may hide, from top to bottom, 315 apart.
  auto optionalRow = [&](const char* name, const char* title, const char* icon, float y) {
    // A height of 290 in steps of 315 leaves a gap of 25. The three y values passed in must stay
    // StorePopup::kRowStep apart, since the popup's height and the video row's place change by
    // that step for each hidden row.
    engine::Image* row = UiBuilder::Image(name, bg, kTop, {0, y}, {1700, 290}, "ListRow");
    UiBuilder::Image("Icon", row->GetTransform(), kCentre, {-700, 0}, {200, 200}, icon);
    UiBuilder::Label("Title", row->GetTransform(), kCentre, {-200, 0}, {700, 200}, title, 80, TextAnchor::MiddleLeft);
    return row->GetGameObject()->GetRectTransform();
  };
  // The y values of the three rows describe the full popup, with both optional rows shown. The
  // lowest row then ends at -2595, which leaves 185 above the bottom edge of the 2780 high frame.
  r._subscriptionParent = optionalRow("Subscription", "会员", "CrownRushIcon", -1820);
  engine::Button* subscribe =
      UiBuilder::Button("BuyButton", r._subscriptionParent.Get(), kCentre, {560, 0}, {460, 160}, "ButtonYellow");
  r._rows._subscriptionPriceText =
      UiBuilder::Label("Price", subscribe->GetTransform(), kCentre, {0, 0}, {440, 140}, "", 72);
  subscribe->OnClick().Subscribe(popup, [popup] { popup->OnSubscriptionButtonClicked(); });

  r._freeGoldParent = optionalRow("FreeGold", "免费金币", "FreeGoldButton", -2135);
  engine::Button* freeGold =
      UiBuilder::Button("BuyButton", r._freeGoldParent.Get(), kCentre, {560, 0}, {460, 160}, "ButtonGreen");
  r._rows._freeGoldButton = freeGold;
  // The claim text and the time text below share one spot on the button, so just one of them
  // should be active at a time.
  r._rows._freeGoldClaimText =
      UiBuilder::Label("ClaimText", freeGold->GetTransform(), kCentre, {0, 0}, {440, 140}, "领取", 72);
  r._rows._freeGoldTimeText =
      UiBuilder::Label("TimeText", freeGold->GetTransform(), kCentre, {0, 0}, {440, 140}, "", 64);
  r._rows._freeGoldAmountText = UiBuilder::Label("AmountText", r._freeGoldParent.Get(), kCentre, {-200, -90}, {700, 80},
                                                 "100", 56, TextAnchor::MiddleLeft);
  r._rows._freeGoldWarning =
      UiBuilder::Image("Warning", freeGold->GetTransform(), kCentre, {210, 60}, {80, 80}, "CountBadge")
          ->GetGameObject()
          ->GetRectTransform();
  r._rows._freeGoldWarning->GetGameObject()->SetActive(false);
  freeGold->OnClick().Subscribe(popup, [popup] { popup->OnFreeGoldButtonClicked(); });

  r._videoGoldParent = optionalRow("VideoGold", "看视频得金币", "GoldIcon", -2450);
  engine::Button* video =
      UiBuilder::Button("BuyButton", r._videoGoldParent.Get(), kCentre, {560, 0}, {460, 160}, "ButtonGreen");
  r._rewardedButton = video;
  // The image on the button's own object, kept so that the popup can fade the button while no
  // video is ready.
  r._rewardedImage = video->GetGameObject()->GetComponent<engine::Image>();
  r._rewardedIcon = UiBuilder::Image("RewardedIcon", video->GetTransform(), kCentre, {-130, 0}, {110, 110}, "VideoIcon")
                        ->GetGameObject();
  // A fixed text that is not derived from StorePopup::kVideoGold, the amount paid. Change both
  // together.
  UiBuilder::Label("Amount", video->GetTransform(), kCentre, {60, 0}, {260, 140}, "25", 72);
  r._rewardedPreloader =
      UiBuilder::Image("Preloader", video->GetTransform(), kCentre, {0, 0}, {110, 110}, "Preloader")->GetGameObject();
  // Starts as for a ready video, with the icon shown and the spinner hidden; the popup swaps the
  // two as readiness changes.
  r._rewardedPreloader->SetActive(false);
  video->OnClick().Subscribe(popup, [popup] { popup->OnWatchRewardedClicked(); });

  r._collectGoldParent = UiBuilder::Rect("CollectGold", bg, kCentre, {0, 0}, {10, 10});
  r._collectGoldItemPrefab = StorePopupTemplates::kStoreCoin;
  RectTransform* spinner = UiBuilder::Stretched("Preloader", root.GetTransform());
  // The image darkens the screen by 35 per cent. Its parent is the root and not the content, so it
  // covers the whole popup area and is not halved by the content's scale.
  spinner->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.35f));
  UiBuilder::Image("Spinner", spinner, kCentre, {0, 0}, {160, 160}, "Preloader");
  spinner->GetGameObject()->SetActive(false);
  r._preloader = spinner->GetGameObject();
  popup->SetSceneReferences(std::move(r));
}

void BuildCoin(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  // A root without a rectangle is left unsized instead of being dereferenced. The size of 90
  // equals that of the gold icon in the store page's counter.
  if (RectTransform* rect = root.GetRectTransform()) rect->SetSizeDelta({90, 90});
  auto* image = root.AddComponent<engine::Image>();
  image->SetSprite("GoldIcon");
  // Coins fly over the buttons, so they must not catch the taps meant for what lies beneath them.
  image->SetRaycastTarget(false);
}

}  // namespace

// Builds onto pageRect's own object, so pageRect must not be null and the returned component lives
// as long as that object. No gold counter is made here, since goldBar takes that part.
StoreMenuPage* StorePopupTemplates::BuildStoreMenuPage(RectTransform* pageRect, BaseMenuPage::SceneReferences page,
                                                       GoldBarUI* goldBar) {
  auto* component = pageRect->GetGameObject()->AddComponent<StoreMenuPage>();
  StoreMenuPage::SceneReferences r;
  r._page = std::move(page);
  UiBuilder::Label("Title", pageRect, kTop, {0, -300}, {900, 110}, "商店", 72);
  // The list fills the page between the title and the tab bar, stretched with it; its bottom edge
  // is set by the page.
  RectTransform* area = UiBuilder::Stretched("StoreArea", pageRect);
  // Anchored to all four edges, the area is 250 less high than the page and its centre is 125
  // higher, so the top edge stays and the bottom edge rises by 250. In a page 1920 high it is 1670
  // high.
  area->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, kMenuTabBarHeight * 0.5f}, {0.0f, -kMenuTabBarHeight});
  BuildStoreList(area, component, {0, 0}, {960, 1300}, r._rows);
  if (RectTransform* list = r._rows._storeScrollRectTransform.Get()) {
    // Replaces the fixed 960 by 1300 given above with a stretch over the area: 50 free at each
    // side, 400 at the top and none at the bottom. The title ends 355 below the top, so the list
    // starts clear of it.
    list->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -200.0f}, {-100.0f, -400.0f});
  }
  r._shopWarning = UiBuilder::Image("ShopWarning", pageRect, kTop, {300, -300}, {60, 60}, "CountBadge")
                       ->GetGameObject()
                       ->GetRectTransform();
  r._shopWarning->GetGameObject()->SetActive(false);
  r._goldBarUI = goldBar;
  r._collectGoldParent = UiBuilder::Rect("CollectGold", pageRect, kCentre, {0, 0}, {10, 10});
  r._collectAmountText = UiBuilder::Label("CollectAmountText", pageRect, kCentre, {0, 0}, {300, 80}, "", 52);
  r._collectAmountText->GetGameObject()->SetActive(false);
  // Stretched over the page's rectangle, so it covers the store and not the menu's other pages.
  RectTransform* spinner = UiBuilder::Stretched("Preloader", pageRect);
  spinner->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.35f));
  UiBuilder::Image("Spinner", spinner, kCentre, {0, 0}, {160, 160}, "Preloader");
  spinner->GetGameObject()->SetActive(false);
  r._preloader = spinner->GetGameObject();
  component->SetSceneReferences(std::move(r));
  return component;
}

// Must run before anything loads these names. That includes the coin, which the page and the popup
// know by name alone.
void StorePopupTemplates::Register() {
  engine::Resources::RegisterPrefab(kStorePage, BuildStorePage, true);
  engine::Resources::RegisterPrefab(kStorePopup, BuildStorePopup, true);
  engine::Resources::RegisterPrefab(kStoreCoin, BuildCoin, true);
}

}  // namespace orvane
