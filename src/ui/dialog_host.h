#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The modal dialogs open over the current screen, bottom first. Anyone opens a dialog component with
// its properties and gets its result back; the window shows one modal dialog per row. A dialog's
// content ends it with a result (its `done(result)` signal); Escape, a click outside or close()
// end it with no result, an invalid QVariant, and so does the end of the host or of the dialog's item.
// Tells the one waiter of a dialog how it ended; shared by the waiter and the host's row, so it
// outlives the emission that resumes (and may end) the waiter.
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
    // Every waiter resumes, with no result.
    ~DialogHost() override;

    // Opens `component` with `arguments` as its initial properties; the number names the request.
    Q_INVOKABLE int show(const QUrl& component, const QVariantMap& arguments = {});
    // Opens a dialog and waits for its result; always resumes, with no result when the host goes first.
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
    // Escape or a click outside the dialog of `request`: ends it with no result, after asking
    // "Abandonner les modifications ?" when the user changed something in it. Ignored unless it is
    // the dialog on top.
    Q_INVOKABLE void dismiss(int request, bool modified);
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
        std::shared_ptr<DialogEnd> end;
    };

    qsizetype rowOf(int request) const;
    QCoro::Task<> askToDiscard(int request);

    QList<Entry> m_entries;
    int m_lastRequest = 0;
    // Set once the host is being destroyed: nothing opens any more.
    bool m_closing = false;
};
