/*
 * Lets a language file's lines reach Qt objects: QtTranslatableNode wraps one QObject as a
 * TranslatableNode, and TranslateFormFromFile walks these nodes by component name and sets their
 * properties. A property name is first matched without regard to case against a fixed set handled
 * here (caption, hint, title, geometry, visibility, font, end pixel count). QtKind decides whether
 * this object has that property, and each setter asks QtKind before acting, so a name the object
 * lacks falls through to the published properties of an engine Component. Fonts are reached as a
 * FontNode sub-object, and TranslateWindow starts at a window treated as the form.
 */
#include "app/window/QtTranslatableNode.h"

#include "app/window/ControlClasses.h"
#include "engine/Component.h"
#include "support/FormTranslator.h"
#include "support/TextCase.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <array>
#include <deque>

namespace nd {
namespace QtNode {

    // Property names this file handles itself; None means the name can only belong to an engine
    // control.
    enum class QtName {
        None,
        Caption,
        Hint,
        Title,
        Left,
        Top,
        Width,
        Height,
        Visible,
        Font,
        EndPixelCount
    };

    constexpr std::array<std::pair<std::string_view, QtName>, 10> kNames = { {
        { "Caption", QtName::Caption },
        { "Hint", QtName::Hint },
        { "Title", QtName::Title },
        { "left", QtName::Left },
        { "top", QtName::Top },
        { "width", QtName::Width },
        { "height", QtName::Height },
        { "visible", QtName::Visible },
        { "Font", QtName::Font },
        { "EndPixelCount", QtName::EndPixelCount },
    } };
    // The value names matched for Visible and for engine Boolean properties: index 0 means false
    // and index 1 means true.
    constexpr std::array<std::string_view, 2> kBooleanNames = { "False", "True" };
    // BuildMainPanels sets this on each empty frame; a frame counts as form or frame, and
    // FindOwned does not look inside it.
    constexpr const char* kFrameProperty = "ndFrame";

    // A linear search that ignores case, so "LEFT" and "Left" both give QtName::Left.
    QtName Resolve(std::string_view property)
    {
        for (const auto& [name, qt] : kNames)
            if (EqualsNoCase(name, property))
                return qt;
        return QtName::None;
    }

    // Qt breaks lines at "\n" alone.
    QString ToQt(const std::string& text)
    {
        QString s = QString::fromStdString(text);
        // Only "\r\n" pairs are folded into one "\n"; a lone "\r" is kept as it is.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return s;
    }

    // A label without a buddy shows "&" as typed; the texts mark shortcuts with it as buttons do.
    QString WithoutMnemonics(const QString& text)
    {
        // Each "&" is dropped and the character after it is kept: "&Save" gives "Save" and "A&&B"
        // gives "A&B". A trailing "&" has nothing after it and stays.
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'&' && i + 1 < text.size())
                ++i;
            out += text[i];
        }
        return out;
    }

    // An unset property reads as an invalid QVariant, whose toBool() is false, so only objects
    // marked true count as frames.
    bool IsFrame(const QObject& object) { return object.property(kFrameProperty).toBool(); }

    // The tab widget showing page, with the page's index; null when page is no tab page.
    QTabWidget* TabOf(QWidget& page, int& index)
    {
        // Relies on QTabWidget keeping its pages in a QStackedWidget child; indexOf gives -1 for a
        // widget that is not one of its pages, and the result is then null.
        auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        index = tabs ? tabs->indexOf(&page) : -1;
        return index >= 0 ? tabs : nullptr;
    }

    // A Caption exists on objects with a Caption property, on buttons, labels, group boxes,
    // actions and menus, and on any widget that is the form, a window or a tab page; SetCaption
    // tests in the same order.
    bool HasCaption(QObject& o, bool isForm)
    {
        int tab = 0;
        auto* w = qobject_cast<QWidget*>(&o);
        return o.property("Caption").isValid() || qobject_cast<QAbstractButton*>(&o)
            || qobject_cast<QLabel*>(&o) || qobject_cast<QGroupBox*>(&o)
            || qobject_cast<QAction*>(&o) || qobject_cast<QMenu*>(&o)
            || (w && (isForm || w->isWindow() || TabOf(*w, tab)));
    }

    // Panels of our own keep their title in the dynamic property "Caption".
    void SetCaption(QObject& o, const QString& text)
    {
        // The dynamic property is tested first, so a widget that has it gets the property set even
        // if it is also a button or a label.
        if (o.property("Caption").isValid())
            o.setProperty("Caption", text);
        else if (auto* button = qobject_cast<QAbstractButton*>(&o))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(&o))
            label->setText(label->buddy() ? text : WithoutMnemonics(text));
        else if (auto* group = qobject_cast<QGroupBox*>(&o))
            group->setTitle(text);
        else if (auto* action = qobject_cast<QAction*>(&o))
            action->setText(text);
        else if (auto* menu = qobject_cast<QMenu*>(&o))
            menu->setTitle(text);
        else if (auto* w = qobject_cast<QWidget*>(&o)) {
            int tab = 0;
            // A tab page that is not a window gets its tab's text; any other widget, the form
            // included, gets its window title.
            if (QTabWidget* tabs = TabOf(*w, tab); tabs && !w->isWindow())
                tabs->setTabText(tab, text);
            else
                w->setWindowTitle(text);
        }
    }

    bool HasTitle(QObject& o)
    {
        // Title is a file dialog's window title, or a dynamic "Title" property the object already
        // carries; SetStringProperty writes to whichever of the two applies.
        return qobject_cast<QFileDialog*>(&o) || o.property("Title").isValid();
    }

    // A published property of an engine control that can be set; null when there is none.
    const PropertyInfo* ControlProperty(QObject& o, std::string_view name, Component*& control)
    {
        // A property with no setter counts as none, so read-only engine properties are never
        // offered; control is set even when the result is null.
        control = dynamic_cast<Component*>(&o);
        const ClassInfo* info = control ? ControlClassInfo(o) : nullptr;
        const PropertyInfo* property = info ? info->FindProperty(name) : nullptr;
        return property && property->set ? property : nullptr;
    }

    // The font of a widget as a sub-object: its Name and Size.
    class FontNode final : public TranslatableNode {
    public:
        explicit FontNode(QWidget& widget)
            : widget_(widget)
        {
        }
        std::string NodeName() const override { return "Font"; }
        bool IsFormOrFrame() const override { return false; }
        bool IsImageList() const override { return false; }
        std::unique_ptr<TranslatableNode> FindOwned(std::string_view) override { return nullptr; }
        // Only Name (the family) and Size are offered; any other name is Missing, so the
        // translator does not set it.
        TranslatableKind PropertyKind(std::string_view property) const override
        {
            if (EqualsNoCase(property, "Name"))
                return TranslatableKind::String;
            if (EqualsNoCase(property, "Size"))
                return TranslatableKind::Integer;
            return TranslatableKind::Missing;
        }
        std::unique_ptr<TranslatableNode> PropertyObject(std::string_view) override
        {
            return nullptr;
        }
        // A font carries no ParentFont or AutoSize flag, so every name reads false.
        bool BooleanProperty(std::string_view) const override { return false; }
        // Size in points; a negative size is a height in pixels.
        void SetIntegerProperty(std::string_view, int value) override
        {
            QFont font = widget_.font();
            // Example: 10 sets 10 points, -13 sets a pixel size of 13, and 0 returns without
            // touching the font.
            if (value > 0)
                font.setPointSize(value);
            else if (value < 0)
                font.setPixelSize(-value);
            else
                return;
            widget_.setFont(font);
        }
        bool SetEnumerationProperty(std::string_view, std::string_view) override { return false; }
        void SetStringProperty(std::string_view, const std::string& value) override
        {
            // The property name is not checked here; PropertyKind offers Name as the only string,
            // and any string set here becomes the family.
            QFont font = widget_.font();
            font.setFamily(QString::fromStdString(value));
            widget_.setFont(font);
        }
        bool SetListLines(std::string_view, const std::vector<std::string>&) override
        {
            return false;
        }

    private:
        // Refers to the widget, so a FontNode must not outlive it.
        QWidget& widget_;
    };

} // namespace QtNode

// isForm marks the root window: it then always counts as form or frame and, being a widget, always
// has a Caption.
QtTranslatableNode::QtTranslatableNode(QObject& object, bool isForm)
    : object_(object)
    , isForm_(isForm)
{
}

// Component names in the language file are matched against the Qt object name.
std::string QtTranslatableNode::NodeName() const { return object_.objectName().toStdString(); }

bool QtTranslatableNode::IsFormOrFrame() const { return isForm_ || QtNode::IsFrame(object_); }

std::unique_ptr<TranslatableNode> QtTranslatableNode::FindOwned(std::string_view name)
{
    // Nearest first; frames and other windows keep their components to themselves (a menu is a
    // window of its own to Qt, but its actions are the form's).
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // A queue of the children gives breadth-first order, and names are matched without regard to
    // case. The match is tested before the skip, so a frame or window can itself be found; only
    // its children are never queued.
    std::deque<QObject*> pending(object_.children().begin(), object_.children().end());
    while (!pending.empty()) {
        QObject* o = pending.front();
        pending.pop_front();
        if (o->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return std::make_unique<QtTranslatableNode>(*o);
        auto* w = qobject_cast<QWidget*>(o);
        if (QtNode::IsFrame(*o) || (w && w->isWindow() && !qobject_cast<QMenu*>(w)))
            continue;
        pending.insert(pending.end(), o->children().begin(), o->children().end());
    }
    return nullptr;
}

TranslatableKind QtTranslatableNode::QtKind(std::string_view property) const
{
    // The const_cast is only there for qobject_cast and property reads; QtKind changes nothing.
    QObject& o = const_cast<QObject&>(object_);
    auto* w = qobject_cast<QWidget*>(&o);
    const bool action = qobject_cast<QAction*>(&o) != nullptr;
    switch (QtNode::Resolve(property)) {
    case QtNode::QtName::Caption:
        return QtNode::HasCaption(o, isForm_) ? TranslatableKind::String
                                              : TranslatableKind::Missing;
    case QtNode::QtName::Hint:
        // Hint exists on any widget or action; the geometry names and Font exist only on widgets,
        // and Visible exists on both and is set by name.
        return w || action ? TranslatableKind::String : TranslatableKind::Missing;
    case QtNode::QtName::Title:
        return QtNode::HasTitle(o) ? TranslatableKind::String : TranslatableKind::Missing;
    case QtNode::QtName::Left:
    case QtNode::QtName::Top:
    case QtNode::QtName::Width:
    case QtNode::QtName::Height:
        return w ? TranslatableKind::Integer : TranslatableKind::Missing;
    case QtNode::QtName::Visible:
        return w || action ? TranslatableKind::Enumeration : TranslatableKind::Missing;
    case QtNode::QtName::Font:
        return w ? TranslatableKind::Object : TranslatableKind::Missing;
    // EndPixelCount exists only on objects that already carry that dynamic property.
    case QtNode::QtName::EndPixelCount:
        return o.property("EndPixelCount").isValid() ? TranslatableKind::Integer
                                                     : TranslatableKind::Missing;
    case QtNode::QtName::None:
        break;
    }
    return TranslatableKind::Missing;
}

TranslatableKind QtTranslatableNode::PropertyKind(std::string_view property) const
{
    // Qt names take precedence: a property the object has on the Qt side is never looked up on the
    // engine control.
    if (const TranslatableKind kind = QtKind(property); kind != TranslatableKind::Missing)
        return kind;
    Component* control = nullptr;
    const PropertyInfo* info
        = QtNode::ControlProperty(const_cast<QObject&>(object_), property, control);
    if (!info)
        return TranslatableKind::Missing;
    // Booleans are reported as enumerations because SetEnumerationProperty sets them by the names
    // False and True; other engine kinds come back as Other.
    switch (info->kind) {
    case nd::PropertyKind::Integer:
        return TranslatableKind::Integer;
    case nd::PropertyKind::Boolean:
    case nd::PropertyKind::Enumeration:
        return TranslatableKind::Enumeration;
    case nd::PropertyKind::String:
        return TranslatableKind::String;
    default:
        return TranslatableKind::Other;
    }
}

std::unique_ptr<TranslatableNode> QtTranslatableNode::PropertyObject(std::string_view property)
{
    auto* w = qobject_cast<QWidget*>(&object_);
    // Font is the only sub-object, and only widgets have one.
    if (!w || QtNode::Resolve(property) != QtNode::QtName::Font)
        return nullptr;
    return std::make_unique<QtNode::FontNode>(*w);
}

bool QtTranslatableNode::BooleanProperty(std::string_view property) const
{
    // Reads the dynamic properties ndParentFont and ndAutoSize; an unset property, and any other
    // name, reads false.
    if (EqualsNoCase(property, "ParentFont"))
        return object_.property("ndParentFont").toBool();
    if (EqualsNoCase(property, "AutoSize"))
        return object_.property("ndAutoSize").toBool();
    return false;
}

void QtTranslatableNode::SetIntegerProperty(std::string_view property, int value)
{
    auto* w = qobject_cast<QWidget*>(&object_);
    // Going through QtKind means each case below runs only where the object has that property: the
    // geometry cases only for widgets, so w is non-null there. A name the object lacks goes to the
    // engine control instead.
    switch (QtKind(property) == TranslatableKind::Missing ? QtNode::QtName::None
                                                          : QtNode::Resolve(property)) {
    case QtNode::QtName::Left:
        // Each side is set on its own and the rest is kept: Left 20 on a widget at (5, 30) moves
        // it to (20, 30).
        w->move(value, w->y());
        return;
    case QtNode::QtName::Top:
        w->move(w->x(), value);
        return;
    case QtNode::QtName::Width:
        w->resize(value, w->height());
        return;
    case QtNode::QtName::Height:
        w->resize(w->width(), value);
        return;
    case QtNode::QtName::EndPixelCount:
        object_.setProperty("EndPixelCount", value);
        return;
    default:
        break;
    }
    Component* control = nullptr;
    // Nothing happens when the object is not a Component or has no settable property of that name.
    if (const PropertyInfo* info = QtNode::ControlProperty(object_, property, control))
        info->set(*control, PropertyValue(static_cast<std::int64_t>(value)));
}

bool QtTranslatableNode::SetEnumerationProperty(std::string_view property, std::string_view value)
{
    // False and True are the default names; only a settable engine Enumeration reached after
    // QtKind finds nothing replaces them with its own enumNames.
    std::vector<std::string> names(QtNode::kBooleanNames.begin(), QtNode::kBooleanNames.end());
    Component* control = nullptr;
    const PropertyInfo* info = nullptr;
    if (QtKind(property) == TranslatableKind::Missing) {
        info = QtNode::ControlProperty(object_, property, control);
        if (info && info->kind == nd::PropertyKind::Enumeration)
            names = info->enumNames;
    }
    std::size_t index = 0;
    // Blanks around the value are trimmed and case is ignored, so " true " picks index 1; a value
    // that matches no name returns false and changes nothing.
    while (index < names.size() && !EqualsNoCase(names[index], TrimBlanks(value)))
        ++index;
    if (index == names.size())
        return false;
    // With no engine property, the value goes to visibility: index 1 shows the object and index 0
    // hides it. An engine Boolean takes index 1 as true; an engine Enumeration takes the index
    // itself, so its third name sets 2.
    if (!info) {
        if (auto* action = qobject_cast<QAction*>(&object_))
            action->setVisible(index == 1);
        else
            qobject_cast<QWidget*>(&object_)->setVisible(index == 1);
    } else if (info->kind == nd::PropertyKind::Boolean)
        info->set(*control, PropertyValue(index == 1));
    else
        info->set(*control, PropertyValue(static_cast<std::int64_t>(index)));
    return true;
}

void QtTranslatableNode::SetStringProperty(std::string_view property, const std::string& value)
{
    // The Qt cases use the converted text, but the engine path below gets the original value with
    // its "\r\n" pairs.
    const QString text = QtNode::ToQt(value);
    // As in SetIntegerProperty, QtKind gates the Qt cases; Hint gets here only for widgets and
    // actions, so the widget cast below is non-null.
    switch (QtKind(property) == TranslatableKind::Missing ? QtNode::QtName::None
                                                          : QtNode::Resolve(property)) {
    case QtNode::QtName::Caption:
        QtNode::SetCaption(object_, text);
        return;
    case QtNode::QtName::Hint:
        if (auto* action = qobject_cast<QAction*>(&object_))
            action->setToolTip(text);
        else
            qobject_cast<QWidget*>(&object_)->setToolTip(text);
        return;
    case QtNode::QtName::Title:
        // A file dialog's title is its window title; any other object with a Title has its dynamic
        // property replaced.
        if (auto* dialog = qobject_cast<QFileDialog*>(&object_))
            dialog->setWindowTitle(text);
        else
            object_.setProperty("Title", text);
        return;
    default:
        break;
    }
    Component* control = nullptr;
    if (const PropertyInfo* info = QtNode::ControlProperty(object_, property, control))
        info->set(*control, PropertyValue(value));
}

bool QtTranslatableNode::SetListLines(std::string_view list, const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    if (auto* combo = qobject_cast<QComboBox*>(&object_); combo && EqualsNoCase(list, "Items")) {
        // The selection is kept by index and clamped to the new list: index 4 with three lines
        // selects 2, and an empty list gives -1, which means no selection.
        const int current = combo->currentIndex();
        combo->clear();
        combo->addItems(texts);
        combo->setCurrentIndex(std::min(current, static_cast<int>(texts.size()) - 1));
        return true;
    }
    // Only combo boxes take Items; Lines goes to either kind of text edit, joined with "\n". Any
    // other list or object returns false.
    if (!EqualsNoCase(list, "Lines"))
        return false;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&object_)) {
        plain->setPlainText(texts.join(u'\n'));
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(&object_)) {
        edit->setPlainText(texts.join(u'\n'));
        return true;
    }
    return false;
}

int TranslateWindow(QWidget& window, int languageIndex)
{
    // The window is the root node and counts as the form, so FindOwned searches beneath it; the
    // result of TranslateFormFromFile is passed straight back.
    QtTranslatableNode node(window, true);
    return TranslateFormFromFile(node, LanguageFileNames {}, languageIndex);
}

} // namespace nd
