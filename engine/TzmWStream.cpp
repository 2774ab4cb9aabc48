/*
 * Implements the persisted base. BeforeChange fires zmOnChangeFirst only while the component is
 * unmodified, then tells its undo and save lists. AfterChange marks the component modified and
 * fires zmOnChange. Loaded clears the mark, so a freshly loaded form counts as unmodified. The
 * base stream data is the component's name.
 */
#include "engine/TzmWStream.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmWStreamList.h"
#include "engine/TzmWStreamLoad.h"
#include "engine/TzmWStreamSave.h"
#include "engine/TzmWUndo.h"

namespace nd {

const ClassInfo& TzmWStream::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWStream>("TzmWStream", &Component::StaticClassInfo()).Build();
    return info;
}

TzmWStream::TzmWStream(Component* owner)
    : Component(owner)
    , streamLink_(*this)
{
}

TzmWStream::~TzmWStream() = default;

void TzmWStream::BeforeChange()
{
    // changed_ is set only by AfterChange, so DoChangeFirst fires once, until SetChanged(false) or
    // Loaded clears the mark.
    if (!changed_)
        DoChangeFirst();
    if (TzmWUndo* undo = streamLink_.zmUndo())
        undo->ComponentChanging(this);
    if (TzmWStreamSave* save = streamLink_.zmStreamSave())
        save->ComponentChanging(this);
}

void TzmWStream::AfterChange()
{
    changed_ = true;
    DoChange();
}

void TzmWStream::DoChange()
{
    if (zmOnChange)
        zmOnChange(this);
}

void TzmWStream::DoChangeFirst()
{
    if (zmOnChangeFirst)
        zmOnChangeFirst(this);
}

void TzmWStream::SaveToStream(Stream& s) { WriteString(s, Name()); }

// The stored name is read and thrown away, which keeps the stream in step; the component keeps its
// current name.
void TzmWStream::LoadFromStream(Stream& s, int) { ReadString(s); }

void TzmWStream::AddStreamSize(int& size) { StringSize(Name(), size); }

void TzmWStream::Loaded()
{
    Component::Loaded();
    changed_ = false;
}

void TzmWStream::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    if (operation == Operation::Remove)
        streamLink_.ListDestroyed(component);
}

} // namespace nd
