// TzmWPoser: applies a window layout ("[Interface]" lines "Window.Component.Property=Value") to
// a window, with positions, sizes and slider sizes scaled by zmScaleFakt / zmScaleDiv. Only
// places, sizes, visibility and the sliders' sizes are ever set, whatever a layout asks for.
// Thread: GUI; may allocate and read the layout file.
#pragma once

#include "support/PropertyLineRule.h"
#include "support/TranslatableNode.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nd {

class TzmWPoser {
public:
    // The text of the program resource name of type type; nothing when there is none.
    using ResourceReader
        = std::function<std::optional<std::string>(std::string_view name, std::string_view type)>;

    explicit TzmWPoser(ResourceReader resources = {});

    const std::string& zmPoserFileName() const { return fileName_; }
    void SetzmPoserFileName(std::string name) { fileName_ = std::move(name); }
    bool zmResourceUse() const { return resourceUse_; }
    void SetzmResourceUse(bool on) { resourceUse_ = on; }
    const std::string& zmResourceName() const { return resourceName_; }
    void SetzmResourceName(std::string name) { resourceName_ = std::move(name); }
    const std::string& zmResourceType() const { return resourceType_; }
    void SetzmResourceType(std::string type) { resourceType_ = std::move(type); }
    bool zmIgnoreForm() const { return ignoreForm_; }
    void SetzmIgnoreForm(bool on) { ignoreForm_ = on; }
    int zmScaleFakt() const { return scaleFakt_; }
    void SetzmScaleFakt(int fakt) { scaleFakt_ = fakt; }
    int zmScaleDiv() const { return scaleDiv_; }
    // Kept at 1 or more: a layout never divides by zero or flips its signs.
    void SetzmScaleDiv(int div) { scaleDiv_ = div < 1 ? 1 : div; }

    // The layout text: the resource when zmResourceUse, else the file zmPoserFileName; nothing
    // when that does not exist.
    std::optional<std::string> LayoutText() const;

    // Applies the "Interface" section of text to window in order. A line naming a missing
    // component gives the result's message (the first one only); lines naming unknown
    // properties are skipped and traced.
    TranslationResult ApplyText(TranslatableNode& window, std::string_view text) const;

    // Reads the layout and applies it, showing the message about a missing component once as
    // an error box; the number of properties set (0 without a layout).
    int Apply(TranslatableNode& window) const;

private:
    ResourceReader resources_;
    std::string fileName_;
    bool resourceUse_ = false;
    std::string resourceName_;
    std::string resourceType_ = "POS";
    bool ignoreForm_ = true;
    int scaleFakt_ = 1;
    int scaleDiv_ = 1;
};

// The properties a layout line may set on a component, and on its Font.
std::span<const std::string_view> LayoutControlProperties();
std::span<const std::string_view> LayoutFontProperties();

} // namespace nd
