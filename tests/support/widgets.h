#pragma once
// The controls of a window, found by their object names as a user's script would find
// them: windows keep their widgets to themselves.
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace oboro::test {

// The one widget of type T named `name` inside `in` (searched through all children);
// a test failure and nullptr when there is none or more than one. The window's own
// widgets come first: the tool windows it owns may use the same names for theirs.
template <class T> T* child(const QObject* in, const QString& name)
{
    QList<T*> found = in->findChildren<T*>(name);
    if (const auto* widget = qobject_cast<const QWidget*>(in)) {
        QList<T*> own;
        for (T* f : found)
            if (const auto* w = qobject_cast<const QWidget*>(f); w && w->window() == widget->window())
                own << f;
        if (!own.isEmpty())
            found = own;
    }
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

// The same inside a window the test owns.
template <class T, class W> T* child(const std::unique_ptr<W>& in, const char* name)
{
    return child<T>(static_cast<const QObject*>(in.get()), name);
}

} // namespace oboro::test
