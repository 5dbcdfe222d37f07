#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The save dialog's place: the folder shown, how it is named, the way up, and the file a typed name
// makes in it.
class SaveLocation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString shownFolder READ shownFolder NOTIFY folderChanged)
    Q_PROPERTY(bool atRoot READ atRoot NOTIFY folderChanged)

public:
    using QObject::QObject;

    const QUrl& folder() const { return m_folder; }
    void setFolder(const QUrl& folder);
    QString shownFolder() const { return shownPath(m_folder); }
    bool atRoot() const;

    // Moves to the folder that holds the current one.
    Q_INVOKABLE void up();
    // The file `name` in the folder, ".<extension>" added unless the name already ends with it (in
    // any case); empty for a blank name or one that leaves the folder ("a/b", "..").
    Q_INVOKABLE QUrl fileFor(const QString& name, const QString& extension) const;

    // The path of `location` from the home folder ("Documents/transactions.csv", "~" for the home
    // folder itself), or its whole native path outside it.
    static QString shownPath(const QUrl& location);

signals:
    void folderChanged();

private:
    QUrl m_folder;
};
