#pragma once

#include "features/auth/user_profile.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "records/transaction.h"
#include "transactions_repository.h"
#include "ui/create_key.h"
#include "ui/dialog_host.h"
#include "ui/form_base.h"
#include "json/iso_date_time.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The transaction dialog's state and rules: a new income or expense, or an edit or deletion of an
// existing one. An expense's label is chosen among the budgets' names (or "Imprévu", an unforeseen
// expense described in words), or typed freely. Fields are checked when the user saves; the values
// sent are trimmed.
class TransactionForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransactionsRepository* repository READ repository WRITE setRepository NOTIFY
                   dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    // The transaction to edit; anything else (undefined) makes a new transaction.
    Q_PROPERTY(QVariant transaction READ transaction WRITE setTransaction NOTIFY modeChanged)
    // "income" starts a new transaction as an income; any other text as an expense.
    Q_PROPERTY(QString initialType READ initialType WRITE setInitialType NOTIFY modeChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY modeChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY fieldsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY fieldsChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY fieldsChanged)
    // The "Heure" field, as typed.
    Q_PROPERTY(QString timeText READ timeText WRITE setTimeText NOTIFY fieldsChanged)
    // The kinds to choose from: the expense first, then the income.
    Q_PROPERTY(QStringList typeChoices READ typeChoices CONSTANT)
    Q_PROPERTY(bool income READ income WRITE setIncome NOTIFY fieldsChanged)
    Q_PROPERTY(bool isImprevu READ isImprevu NOTIFY fieldsChanged)
    Q_PROPERTY(bool manualEntry READ manualEntry NOTIFY fieldsChanged)
    Q_PROPERTY(bool showsFreeLabel READ showsFreeLabel NOTIFY fieldsChanged)
    Q_PROPERTY(bool showsBudgetChoice READ showsBudgetChoice NOTIFY budgetsChanged)
    Q_PROPERTY(bool showsImprevuLabel READ showsImprevuLabel NOTIFY budgetsChanged)
    // The budget choice's own states while it shows: nothing loaded yet, or "Erreur: " and the failure.
    Q_PROPERTY(bool budgetsLoading READ budgetsLoading NOTIFY budgetsChanged)
    Q_PROPERTY(QString budgetsError READ budgetsError NOTIFY budgetsChanged)
    Q_PROPERTY(QStringList budgetChoices READ budgetChoices NOTIFY budgetsChanged)
    Q_PROPERTY(int budgetChoice READ budgetChoice NOTIFY budgetsChanged)
    Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY currencyChanged)
    Q_PROPERTY(QString noteHelper READ noteHelper NOTIFY fieldsChanged)
    Q_PROPERTY(QString categoryMessage READ categoryMessage NOTIFY validated)
    Q_PROPERTY(QString budgetMessage READ budgetMessage NOTIFY validated)
    Q_PROPERTY(QString amountMessage READ amountMessage NOTIFY validated)
    Q_PROPERTY(QString noteMessage READ noteMessage NOTIFY validated)
    Q_PROPERTY(QString timeMessage READ timeMessage NOTIFY validated)
    // The last save or deletion was refused: the transaction changed elsewhere since it was opened.
    Q_PROPERTY(bool changedElsewhere READ changedElsewhere NOTIFY changedElsewhereChanged)

public:
    // The value of the "Imprévu" entry of the budget choice; never a label.
    static inline const QString imprevu = QStringLiteral("__IMPREVU__");

    explicit TransactionForm(QObject* parent = nullptr);

    TransactionsRepository* repository() const { return m_repository; }
    void setRepository(TransactionsRepository* repository);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);

    QVariant transaction() const;
    // Fills every field from the record; a value that is not a transaction leaves a new form.
    void setTransaction(const QVariant& transaction);
    QString initialType() const { return m_initialType; }
    void setInitialType(const QString& type);
    bool editing() const { return m_original.has_value(); }
    // "Nouvelle transaction" or "Modifier transaction".
    QString title() const;
    // "AJOUTER" or "MODIFIER".
    QString saveLabel() const;

    QString category() const { return m_category; }
    void setCategory(const QString& category);
    QString note() const { return m_note; }
    void setNote(const QString& note);
    QString amount() const { return m_amount; }
    void setAmount(const QString& amount);
    // Year, "-", month and day on two digits: "2024-03-05".
    QString dateText() const;
    // Starts as the date's hours ":" minutes, "14:07".
    QString timeText() const { return m_timeText; }
    void setTimeText(const QString& text);
    static QStringList typeChoices();
    bool income() const { return m_type == TransactionType::Income; }
    // Changing the kind leaves the label and the manual entry as they are; an income is never
    // unforeseen.
    void setIncome(bool income);
    bool isImprevu() const { return m_isImprevu; }
    bool manualEntry() const { return m_manualEntry; }

    // Which label field shows: the free "Désignation" for an income or a typed expense label; else
    // the budget choice once the budgets have loaded, with the description of an unforeseen expense
    // below it when "Imprévu" is chosen.
    bool showsFreeLabel() const { return income() || m_manualEntry; }
    bool showsBudgetChoice() const;
    bool showsImprevuLabel() const { return showsBudgetChoice() && m_isImprevu; }

    bool budgetsLoading() const;
    QString budgetsError() const;
    // The budgets' names in their order, then "Imprévu".
    QStringList budgetChoices() const;
    // The index of the entry shown as chosen in budgetChoices(), -1 for none.
    int budgetChoice() const;
    // A budget sets the label to its name; "Imprévu" (the last entry) marks the expense unforeseen
    // and empties the label.
    Q_INVOKABLE void chooseBudget(int index);
    // "Saisie manuelle": empties the label and shows the free field; the unforeseen mark stays.
    Q_INVOKABLE void enterManually();
    // "Choisir un budget": back to the budget choice, not unforeseen, the typed text kept.
    Q_INVOKABLE void chooseFromBudgets();
    // Opens the date picker on the current day; a chosen day replaces the day, the time is kept.
    Q_INVOKABLE void pickDate();
    void setDay(QDate day);
    // The date sent: the day with the time typed in "Heure". An untouched time keeps the stored
    // seconds and fraction, so an edit sends an unchanged date back as it came.
    std::optional<IsoDateTime> chosenDate() const;

    // "Montant (<currency>)", in the user's currency, "Ar" when there is none.
    QString amountLabel() const;
    QString noteHelper() const;
    QString categoryMessage() const { return m_categoryMessage; }
    QString budgetMessage() const { return m_budgetMessage; }
    QString amountMessage() const { return m_amountMessage; }
    QString noteMessage() const { return m_noteMessage; }
    QString timeMessage() const { return m_timeMessage; }

    // submit() creates or updates, after a confirmation for an edit; remove() deletes the edited
    // transaction after its confirmation.
    Q_INVOKABLE bool validate() override;
    // A new transaction with anything typed or a day picked; an edit whose values differ from the
    // record's.
    bool modified() const override;
    bool changedElsewhere() const { return m_current.has_value(); }
    // After a refusal: shows the transaction as it is now, which the next save or deletion applies to.
    Q_INVOKABLE void reload();

signals:
    void dependenciesChanged();
    void modeChanged();
    void fieldsChanged();
    void budgetsChanged();
    void currencyChanged();
    void validated();
    void changedElsewhereChanged();

protected:
    QCoro::Task<bool> confirmation() override;
    QCoro::Task<> action() override;
    bool canRemove() const override { return m_original.has_value(); }
    QCoro::Task<bool> removalConfirmation() override;
    QCoro::Task<> removal() override;
    void onFailure(const std::exception_ptr& failure) override;
    QString failureText(const std::exception_ptr& failure) const override;

private:
    BudgetsQuery* budgetsQuery() const;
    QStringList budgetNames() const;
    void budgetsLanded();
    // The budgets failed to load, or there are none: the label can only be typed.
    bool noBudgetToChoose() const;
    // An expense's label waits for the budgets to load.
    bool budgetsPending() const;
    QCoro::Task<> openDatePicker();

    QPointer<TransactionsRepository> m_repository;
    QPointer<QueryRegistry> m_queries;
    QPointer<DialogHost> m_dialogs;
    QPointer<UserProfile> m_profile;
    QueryWatch m_budgetsWatch;
    std::optional<Transaction> m_original;
    QString m_initialType;
    QString m_category;
    QString m_note;
    QString m_amount;
    IsoDateTime m_date;
    // The date the form opened with, for modified().
    IsoDateTime m_openedDate;
    QString m_timeText;
    TransactionType m_type = TransactionType::Expense;
    bool m_isImprevu = false;
    bool m_manualEntry = false;
    QString m_categoryMessage;
    QString m_budgetMessage;
    QString m_amountMessage;
    QString m_noteMessage;
    QString m_timeMessage;
    CreateKey m_createKey;
    // The transaction as the backend holds it now, after a refusal.
    std::optional<Transaction> m_current;
};
