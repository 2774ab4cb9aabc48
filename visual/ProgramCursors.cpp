#include "visual/ProgramCursors.h"

#include <map>

namespace nd {

namespace ProgramCursors {

    std::map<int, QCursor>& Registry()
    {
        // Never destroyed: the cursors' pixmaps must not be freed after the application object.
        static auto* cursors = new std::map<int, QCursor>;
        return *cursors;
    }

} // namespace ProgramCursors

void RegisterCursor(int number, const QCursor& cursor)
{
    ProgramCursors::Registry()[number] = cursor;
}

QCursor ProgramCursor(int number)
{
    const auto& cursors = ProgramCursors::Registry();
    const auto found = cursors.find(number);
    return found != cursors.end() ? found->second : QCursor(Qt::ArrowCursor);
}

bool IsCursorRegistered(int number) { return ProgramCursors::Registry().count(number) != 0; }

} // namespace nd
