#pragma once
// What the kinds' tests read back from a run: the error log's separators, lines that come in
// order, a leaf of an item read as "path=text", and a journal entry of the city hall with the
// kind's columns.
#include <QString>
#include <QStringList>

namespace zovran::test {

inline const QString kIguais(97, u'=');
inline const QString kHifens(97, u'-');
inline const QString kAsteriscos(101, u'*');

// The lines given, each after the one before (others may come in between): empty when all were
// found, else the first missing one.
inline QString faltando(const QStringList& log, const QStringList& esperadas) {
    qsizetype de = 0;
    for (const QString& e : esperadas) {
        const qsizetype k = log.indexOf(e, de);
        if (k < 0) return e;
        de = k + 1;
    }
    return {};
}

// The text of an item's leaf by its path ("MovimentoContabil/SaldoFinal"); "<none>" when absent.
inline QString campo(const QStringList& item, const QString& nome) {
    for (const QString& c : item)
        if (c.startsWith(nome + u'=')) return c.mid(nome.size() + 1);
    return QStringLiteral("<none>");
}

// A journal entry of an entity (event "9.9.9.9", group "Z", description "TESTE", its control
// number its ID): the columns given after the common ones, with their values as SQL literals.
inline QString lancamentoDaEntidade(int id, int ug, const char* data, const char* conta, double debito, double credito,
                                    const char* colunas, const char* valores, int ie = 4) {
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, "
               "DISCRI, %1) VALUES (%2, %3, '%4', '%5', %6, %7, %8, %2, '9.9.9.9', 'Z', 'TESTE', %9);\n")
        .arg(QString::fromLatin1(colunas))
        .arg(id)
        .arg(ug)
        .arg(QString::fromLatin1(data), QString::fromLatin1(conta))
        .arg(ie)
        .arg(debito, 0, 'f', 2)
        .arg(credito, 0, 'f', 2)
        .arg(QString::fromUtf8(valores));
}

// The same of the city hall (UG 1).
inline QString lancamento(int id, const char* data, const char* conta, double debito, double credito,
                          const char* colunas, const char* valores, int ie = 4) {
    return lancamentoDaEntidade(id, 1, data, conta, debito, credito, colunas, valores, ie);
}

}  // namespace zovran::test
