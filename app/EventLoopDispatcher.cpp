/*
 * Each posted call is queued to a private receiver object, so Qt runs it later on the thread that
 * owns the receiver.
 */
#include "app/EventLoopDispatcher.h"

#include <QMetaObject>
#include <QObject>

namespace nd {

EventLoopDispatcher::EventLoopDispatcher()
    : receiver_(std::make_unique<QObject>())
{
}

EventLoopDispatcher::~EventLoopDispatcher() = default;

void EventLoopDispatcher::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(receiver_.get(), std::move(call), Qt::QueuedConnection);
}

} // namespace nd
