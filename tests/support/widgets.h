#pragma once
// The controls of a window, found by their object names as a user's script would find
// them: windows keep their widgets to themselves.
#include <QList>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace oboro::test {

// The one widget of type T named `name` inside `in` (searched through all children);
// a test failure and nullptr when there is none or more than one.
template <class T> T* child(const QObject* in, const char* name)
{
    const QList<T*> found = in->findChildren<T*>(QString::fromLatin1(name));
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " widgets named " << name << " in " << in->objectName().toStdString();
        return nullptr;
    }
    return found.front();
}

} // namespace oboro::test
