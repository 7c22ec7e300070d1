/*
 * Builds a panel as a small object tree: a full-size root that carries the element group, then the
 * backdrop, then a scaling parent around the box. The caller gets back the group, to switch the
 * panel, and the box, to fill with its own controls. The backdrop is added before the box's
 * parent, so it is the earlier sibling and stays behind the box.
 */
#include "scenes/modal_panel.h"

#include "engine/canvas/rect_transform.h"
#include "scenes/ui_style.h"
#include "ui/fit_in_parent.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/pelago/ui_elements.h"

namespace brindle::ui_style {
namespace {

// Values set in the scene.
constexpr glm::vec4 BackdropColor{0.03f, 0.04f, 0.08f, 0.72f};
constexpr glm::vec4 BoxColor{0.20f, 0.23f, 0.36f, 1.0f};
constexpr float HeadingSize = 34.0f;
constexpr float HeadingHeight = 56.0f;

}  // namespace

ModalPanel AddModalPanel(scene::GameObject& canvasRoot, const char* name, const std::string& heading,
                         glm::vec2 size, const canvas::Sprite& boxPicture) {
    scene::GameObject& panel = canvasRoot.AddChild(name);
    Fill(panel);
    auto& group = panel.AddComponent<pelago::ui::UIElementGroup>();

    scene::GameObject& backdrop = panel.AddChild(std::string(name) + "Backdrop");
    Fill(backdrop);
    backdrop.AddComponent<canvas::Image>().color = BackdropColor;
    backdrop.AddComponent<pelago::ui::FadeImageElement>().onAlpha = BackdropColor.a;

    // Scaled in, and shrunk to fit by its own inner box: two objects, two scales.
    scene::GameObject& pop = panel.AddChild(std::string(name) + "Pop");
    Fill(pop);
    pop.AddComponent<ScaleElement>();
    scene::GameObject& box = pop.AddChild(std::string(name) + "Box");
    Place(box, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto& face = box.AddComponent<canvas::Image>();
    face.sprite = boxPicture;
    face.color = BoxColor;
    box.AddComponent<FitInParent>();

    scene::GameObject& title = box.AddChild(std::string(name) + "Heading");
    // Measured down from the box's top edge, the centre lies at 28 + 8 = 36, so the heading covers
    // 8 to 64 and callers must place their content lower.
    Place(title, {0.5f, 1.0f}, {0.0f, -HeadingHeight * 0.5f - 8.0f}, {size.x - 40.0f, HeadingHeight});
    AddText(title, heading, HeadingSize);
    return {&group, &box};
}

}  // namespace brindle::ui_style
