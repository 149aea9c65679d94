#include "core/planning/Servicos.h"

#include "core/data/UPath.h"
#include "platform/text/Format.h"

#include <QDir>

namespace zovran::planning {

QString ServicosPlanejamento::pastaDados() {
    return data::caminhoSistema(data::CAMINHO_POR_CODIGO(QStringLiteral("D")));
}

QString ServicosPlanejamento::caminhoArquivo(const QString& nome) const {
    QString pasta = estado_.PASTA_XML_PLANEJAMENTO;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    return pasta + nome;
}

QString valor(const Decimal& v) {
    // The pattern "0.00" of an exact amount is its own text with two places (half away from zero,
    // no minus on a zero, no grouping), with the program's decimal separator: written directly,
    // as a planning file writes hundreds of thousands of them.
    QString t = v.toString(2);
    const QChar separador = text::formatSettings().decimalSeparator;
    if (separador != u'.') t.replace(u'.', separador);
    return t;
}
QString valor(const std::optional<Decimal>& v) { return valor(v.value_or(Decimal())); }

QString nomeLayout(const QString& definido, const QString& prefixo, const QString& ano) {
    if (!definido.isEmpty()) return definido;
    return prefixo + (text::strToInt(ano) <= 2014 ? QStringLiteral("2014") : ano) + QStringLiteral("_A");
}

QString SOMENTE_DIGITOS_INICIAL(const QString& texto) {
    QString digitos;
    digitos.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') digitos.append(c);
    return digitos;
}

}  // namespace zovran::planning
