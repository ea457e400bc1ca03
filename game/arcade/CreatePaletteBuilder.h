#pragma once
namespace engine {
class GameObject;
}

namespace orvane {

// The brick scene's designer palette: a "Create" button that shows and hides a panel of one
// CreateItem per block type, with its selection marker.
void BuildCreatePalette(engine::GameObject& owner);

}  // namespace orvane
