#pragma once

#include "formats/csv_layout.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The mapping step of a CSV statement: the layout the reader detected, which the user corrects
// (separator, decimal comma, encoding, header rows, date format and which column holds what), and the
// first rows as that layout reads them, or why it cannot.
class CsvMapping : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the import")
    Q_PROPERTY(QStringList separatorChoices READ separatorChoices CONSTANT)
    Q_PROPERTY(int separatorIndex READ separatorIndex WRITE setSeparatorIndex NOTIFY changed)
    Q_PROPERTY(QStringList encodingChoices READ encodingChoices CONSTANT)
    Q_PROPERTY(int encodingIndex READ encodingIndex WRITE setEncodingIndex NOTIFY changed)
    Q_PROPERTY(bool decimalComma READ decimalComma WRITE setDecimalComma NOTIFY changed)
    Q_PROPERTY(int headerRows READ headerRows WRITE setHeaderRows NOTIFY changed)
    // "jj/mm/aaaa", … ; the format's index, -1 while none is chosen.
    Q_PROPERTY(QStringList dateFormatChoices READ dateFormatChoices CONSTANT)
    Q_PROPERTY(int dateFormatIndex READ dateFormatIndex WRITE setDateFormatIndex NOTIFY changed)
    // "Aucune", then the file's columns; each column property is an index in it (0: none).
    Q_PROPERTY(QStringList columnChoices READ columnChoices NOTIFY changed)
    Q_PROPERTY(int dateColumn READ dateColumn WRITE setDateColumn NOTIFY changed)
    Q_PROPERTY(int labelColumn READ labelColumn WRITE setLabelColumn NOTIFY changed)
    Q_PROPERTY(int amountColumn READ amountColumn WRITE setAmountColumn NOTIFY changed)
    Q_PROPERTY(int debitColumn READ debitColumn WRITE setDebitColumn NOTIFY changed)
    Q_PROPERTY(int creditColumn READ creditColumn WRITE setCreditColumn NOTIFY changed)
    Q_PROPERTY(int memoColumn READ memoColumn WRITE setMemoColumn NOTIFY changed)
    // The first rows read with the layout: "03/11/2026 · CB SHELL · -45,00".
    Q_PROPERTY(QStringList sample READ sample NOTIFY changed)
    // Why the layout reads no row; empty when it does.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    // The layout reads the first rows.
    Q_PROPERTY(bool complete READ complete NOTIFY changed)

public:
    CsvMapping(QByteArray head, CsvLayout detected, QObject* parent = nullptr);

    const CsvLayout& layout() const { return m_layout; }

    static QStringList separatorChoices();
    int separatorIndex() const;
    void setSeparatorIndex(int index);
    static QStringList encodingChoices();
    int encodingIndex() const { return m_layout.encoding == TextEncoding::Utf8 ? 0 : 1; }
    void setEncodingIndex(int index);
    bool decimalComma() const { return m_layout.decimalComma; }
    void setDecimalComma(bool on);
    int headerRows() const { return m_layout.headerRows; }
    void setHeaderRows(int rows);
    static QStringList dateFormatChoices();
    int dateFormatIndex() const { return int(csvDateFormats().indexOf(m_layout.dateFormat)); }
    void setDateFormatIndex(int index);
    QStringList columnChoices() const;
    int dateColumn() const { return m_layout.dateColumn + 1; }
    void setDateColumn(int choice) { setColumn(m_layout.dateColumn, choice); }
    int labelColumn() const { return m_layout.labelColumn + 1; }
    void setLabelColumn(int choice) { setColumn(m_layout.labelColumn, choice); }
    int amountColumn() const { return m_layout.amountColumn + 1; }
    void setAmountColumn(int choice) { setColumn(m_layout.amountColumn, choice); }
    int debitColumn() const { return m_layout.debitColumn + 1; }
    void setDebitColumn(int choice) { setColumn(m_layout.debitColumn, choice); }
    int creditColumn() const { return m_layout.creditColumn + 1; }
    void setCreditColumn(int choice) { setColumn(m_layout.creditColumn, choice); }
    int memoColumn() const { return m_layout.memoColumn + 1; }
    void setMemoColumn(int choice) { setColumn(m_layout.memoColumn, choice); }
    const QStringList& sample() const { return m_sample; }
    const QString& problem() const { return m_problem; }
    bool complete() const { return m_problem.isEmpty(); }

signals:
    void changed();

private:
    void setColumn(int& column, int choice);
    // The column names again after a change of separator, encoding or header rows.
    void readColumns();
    void readSample();

    QByteArray m_head;
    CsvLayout m_layout;
    QStringList m_sample;
    QString m_problem;
};
