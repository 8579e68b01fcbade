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
template <class T> T* child(const QObject* in, const QString& name)
{
    const QList<T*> found = in->findChildren<T*>(name);
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " widgets named " << name.toStdString() << " in "
                      << in->objectName().toStdString();
        return nullptr;
    }
    return found.front();
}
template <class T> T* child(const QObject* in, const char* name)
{
    return child<T>(in, QString::fromLatin1(name));
}

} // namespace oboro::test
