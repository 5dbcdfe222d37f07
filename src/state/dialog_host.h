#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The modal dialogs open over the current screen, bottom first. Anyone opens a dialog component with
// its properties and gets its result back; the window shows one modal dialog per row. A dialog's
// content ends it with a result (its `done(result)` signal); Escape, a click outside or close()
// end it with no result, an invalid QVariant.
// Tells the one waiter of a dialog how it ended.
class DialogEnd : public QObject {
    Q_OBJECT

signals:
    void ended(const QVariant& result);
};

class DialogHost : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")

public:
    enum Role {
        RequestRole = Qt::UserRole + 1,
        ComponentRole,
        ArgumentsRole,
    };

    static inline const QUrl confirmDialog{
        QStringLiteral("qrc:/qt/qml/Mivora/qml/components/ConfirmDialog.qml")};

    using QAbstractListModel::QAbstractListModel;

    // Opens `component` with `arguments` as its initial properties; the number names the request.
    Q_INVOKABLE int show(const QUrl& component, const QVariantMap& arguments = {});
    // Opens a dialog and waits for its result.
    QCoro::Task<QVariant> open(QUrl component, QVariantMap arguments = {});
    // Whether the confirming choice destroys or ends something: it is then drawn in red.
    enum class Tone { Plain, Destructive };
    // The shared confirmation: true only when the user chose `confirmLabel`; "Annuler", Escape or a
    // click outside are no.
    QCoro::Task<bool> confirm(QString title, QString text, QString confirmLabel, Tone tone = Tone::Plain);

    // The dialog of `request` ended with `result` (from the window). Ignored for an ended request.
    Q_INVOKABLE void finish(int request, const QVariant& result);
    // Ends a dialog from outside, with no result.
    void close(int request) { finish(request, {}); }
    bool isOpen(int request) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void finished(int request, const QVariant& result);

private:
    struct Entry {
        int request;
        QUrl component;
        QVariantMap arguments;
        bool ended = false;
        // Set while open() waits for this dialog.
        QPointer<DialogEnd> end;
    };

    qsizetype rowOf(int request) const;

    QList<Entry> m_entries;
    int m_lastRequest = 0;
};
