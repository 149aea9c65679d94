#pragma once
// The shared plain routines of the program: formatting for the layout files and reports,
// character filters, the last day of a month, SQL filter fragments, the start of a companion
// program and the planning years of the current LDO.
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::comum {

// "1.234.567,89": two decimals (half away from zero), "." between thousands, "," before the
// decimals, "-" before a negative amount. The value is a currency of four places.
QString FORMATA_VALOR(const Decimal& value);
QString FORMATA_VALOR(double value);

bool E_DIGITO(const QString& text);
bool ESTA_VAZIO(const QString& text);
QString ULTIMOS_CARACTERES(const QString& text, int count);
QString REPETE_CARACTER(int count, QChar ch);
QString CODIGO_NUMERICO(const QString& text, int width);
// Throws db::ConvertError when characters 4 to 7 of a 264/265 code are not an integer.
QString AJUSTA_CODIGO_APLICACAO(const QString& code);
QString TROCA_ESPACOS(const QString& text);
double ARREDONDA(double value, int decimals);
QString ULTIMA_LETRA(const QString& text);
QString COMPLETA_ZEROS(int width, const QString& text);
// Throws db::ConvertError ("Invalid argument to date encode") for a year outside 1..9999.
int ULTIMO_DIA_MES(quint16 month, quint16 year);
// The last day of a month of the exercise as the monthly files date their periods: 12, 13 and 14
// give 31 (December), any other month the day before the first of the next one. It never throws:
// a month that gives no valid date gives 0.
int ultimoDiaDoMesSemFalha(int mes, int ano);
QString TIRA_ACENTOS(const QString& text);
QString SOMENTE_DIGITOS(const QString& text);

// A condition for a caller's WHERE clause: "?" placeholders (positional) and their values, in order.
struct SqlFragment {
    QString sql;
    db::Params params;
};

struct ItemChecklist {
    QString texto;
    bool marcado = false;
};

// "(  COL = ? or  COL IS NULL)" over the ticked items; empty when none is ticked.
SqlFragment FILTRO_CHECKLIST(const std::vector<ItemChecklist>& itens, const QString& coluna);
// " (Upper(COL) like CAST(? AS VARCHAR(1000)) ESCAPE '\')" for the first word of the search text
// (words split at ";"), " AND " and the same condition for each further one. The first word matches the start of
// the value, the others anywhere; "%", "_" and "\" typed by the user match themselves.
SqlFragment FILTRO_LIKE(const QString& coluna, const QString& texto);

// Starts the companion program exe (in `pasta`, default the program's own folder) with the single
// argument "ok"; when the file is missing shows "O arquivo <path> não foi encontrado!" (caption
// "ATENÇÃO"). Returns whether the program was started.
bool ABRE_PROGRAMA(const QString& executavel, const QString& classeJanela, const QString& pasta = {});

// "CAMPO": "ANO1".."ANO4" (the PPA year column of the current LDO's year, empty when none, "0000"
// without PPA); "EXERC": that year; "LEI": the LDO's law code; "META": "META1".."META4".
// Any other key gives the empty text. Database errors reach the caller.
QString RETORNA_ANO_PPA(db::Transaction& tx, const QString& oQue);

}  // namespace zovran::comum
