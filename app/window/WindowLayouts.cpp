/*
 * Looks up the window layouts compiled into the program by name, ignoring case, and hands them to
 * a poser as a resource reader that only answers the layout resource type. ApplyWindowLayout runs
 * a poser over a Qt window with scroll bars forced off on the window and its direct scroll-area
 * children. It then puts each area's own policies back.
 */
#include "app/window/WindowLayouts.h"

#include "app/window/QtTranslatableNode.h"
#include "support/TextCase.h"

#include <QAbstractScrollArea>

#include <utility>
#include <vector>

namespace nd {

std::optional<std::string> LayoutText(std::string_view name)
{
    // If two compiled-in names differ only in case, the first one in the list wins.
    for (const EmbeddedFile& file : EmbeddedWindowLayouts())
        if (EqualsNoCase(file.name, name))
            return std::string(reinterpret_cast<const char*>(file.bytes), file.size);
    return std::nullopt;
}

TzmWPoser::ResourceReader ProgramLayoutResources()
{
    return [](std::string_view name, std::string_view type) -> std::optional<std::string> {
        // Any other resource type gives nothing, even when a layout of that name exists.
        if (!EqualsNoCase(type, kLayoutResourceType))
            return std::nullopt;
        return LayoutText(name);
    };
}

int ApplyWindowLayout(QWidget& window, const TzmWPoser& poser)
{
    // Scroll bars coming and going while panels move would reflow the window line by line. A
    // main window's central widget is one of its direct children.
    const QList<QAbstractScrollArea*> direct
        = window.findChildren<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    std::vector<QAbstractScrollArea*> areas(direct.begin(), direct.end());
    // The window itself goes last, and `kept` is filled in the same order, so index i restores
    // area i.
    if (auto* self = qobject_cast<QAbstractScrollArea*>(&window))
        areas.push_back(self);
    std::vector<std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy>> kept;
    for (QAbstractScrollArea* area : areas) {
        kept.emplace_back(area->horizontalScrollBarPolicy(), area->verticalScrollBarPolicy());
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QtTranslatableNode node(window, true);
    // The count is kept and returned only after the scroll-bar policies have been put back.
    const int set = poser.Apply(node);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        areas[i]->setHorizontalScrollBarPolicy(kept[i].first);
        areas[i]->setVerticalScrollBarPolicy(kept[i].second);
    }
    return set;
}

} // namespace nd
