/*
 * Supplies the fixed texts of an incorporation, namely the kind and month lists and the descriptor
 * of each kind, and normalises a typed entity code. The functions are independent of each other
 * and keep no state beyond the two constant lists.
 */
#include "core/incorporation/Estado.h"

namespace zovran::incorporation {

const QStringList& itensTipo() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList itens = {QStringLiteral("CADASTROS CONTÁBEIS"), QStringLiteral("CONTAS CONTÁBEIS"),
                                      QStringLiteral("CONTAS CORRENTES")};
    return itens;
}

const QStringList& itensMes() {
    // The position is the month number less one: month 1 is item 0 and the 14th closing is item
    // 13.
    static const QStringList itens = {QStringLiteral("JANEIRO"),
                                      QStringLiteral("FEVEREIRO"),
                                      QStringLiteral("MARÇO"),
                                      QStringLiteral("ABRIL"),
                                      QStringLiteral("MAIO"),
                                      QStringLiteral("JUNHO"),
                                      QStringLiteral("JULHO"),
                                      QStringLiteral("AGOSTO"),
                                      QStringLiteral("SETEMBRO"),
                                      QStringLiteral("OUTUBRO"),
                                      QStringLiteral("NOVEMBRO"),
                                      QStringLiteral("DEZEMBRO"),
                                      QStringLiteral("13º ENCERRAMENTO PARCIAL"),
                                      QStringLiteral("14º ENCERRAMENTO FINAL")};
    return itens;
}

QString tipoDescritor(TipoArquivo tipo) {
    switch (tipo) {
        case TipoArquivo::Cadastros:
            return QStringLiteral("CADASTRO");
        case TipoArquivo::Contabeis:
            return QStringLiteral("CONTABIL");
        case TipoArquivo::Correntes:
            return QStringLiteral("CORRENTE");
    }
    // Reached only by a value that matches no case; the answer is then an empty text.
    return {};
}

QString codigoEntidade(const QString& digitado) {
    bool ok = false;
    // Going through a number drops leading zeros: " 02" becomes "2". Text such as "2A", an empty
    // entry or a number too large for int fails the conversion and gives an empty code.
    const int v = digitado.trimmed().toInt(&ok);
    return ok ? QString::number(v) : QString();
}

}  // namespace zovran::incorporation
