#pragma once
// The budget-guidelines law (LDO) files of the planning run: the initial LDO of the exercise and
// the updated LDO of a quadrimestre. Both carry the law (the initial file the LDO's own, the
// updated one also the alteration laws of the quadrimestre), the number of prioritized programs,
// the six fiscal targets and the codes of the prioritized programs.
//
// The fiscal targets come from LDO_META and the debts from LDO_ZOVRAN; when a table has no rows,
// the data file the PPA/LDO module keeps in the exercise's data folder ("LDOMETAS.XML",
// "LDOZOVRAN.XML") stands in for it.
#include "core/planning/Servicos.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zovran::planning {

// ---- the fiscal targets and debts ----

// The amounts of one source by its integer key: the first row of each key, a null amount as zero.
struct ValoresLdo {
    enum class Origem { Tabela, Arquivo, Nenhuma };
    Origem origem = Origem::Nenhuma;  // Nenhuma: the table is empty and there is no fallback file
    QHash<int, Decimal> porCodigo;
    std::optional<Decimal> valor(int codigo) const;
};

// "LDOMETAS.XML" and "LDOZOVRAN.XML".
extern const QString ARQUIVO_LDO_METAS;
extern const QString ARQUIVO_LDO_DIVIDAS;
// The largest fallback file read (a data file of a few rows; anything bigger is refused).
inline constexpr qint64 kTamanhoMaximoArquivoLdo = 4 * 1024 * 1024;

// A fallback file: a client-dataset data packet in its XML form, read through the hardened parse.
// The key and amount columns are found by name in any case; a key is an integer field, or a text
// or float field that holds a whole number (rows whose key is null or not a whole number are
// skipped); an amount is a currency, float, integer or text field. A file that is missing, too
// big, not a packet, or lacks either column raises datapacket::PacketError.
QHash<int, Decimal> leArquivoLdo(const QString& caminho, const QString& chave, const QString& valor);

// LDO_META (COD, VCRRA); when it has no rows, pastaDados + "LDOMETAS.XML" when that file exists.
ValoresLdo CARREGA_METAS_FISCAIS_LDO(db::Transaction& tx, const QString& pastaDados);
// LDO_ZOVRAN (CODIGO, VALOR); when it has no rows, pastaDados + "LDOZOVRAN.XML" when it exists.
ValoresLdo CARREGA_DIVIDAS_LDO(db::Transaction& tx, const QString& pastaDados);

// ---- the law section of the updated file ----

// One law of the updated file: the alteration laws whose changes start within the quadrimestre,
// both days included, and the LDO's own entry, in the order of their codes (CODLEI).
struct LeiLdo {
    int CODLEI = 0;
    QString MODULO;  // "ALT" or "LDO"
    QString LEI;     // the number as typed
    QDate DTLEI;     // null when not given
    QString CODIGO;  // the register entry's code, as text
};
std::vector<LeiLdo> CARREGA_LEIS_LDO(db::Transaction& tx, const QDate& inicio, const QDate& fim);

// The first day of the quadrimestre closing in mes for the updated LDO: for "04" the start of
// the LDO entry's effect (VIGINI of its first row by CODLEI), or 1 January of ano when there is
// no LDO entry or it has no VIGINI; for "08" and "12" the quadrimestre's own first day.
QDate inicioQuadrimestreLdo(db::Transaction& tx, const QString& mes, const QString& ano);

// "number/year" of a law in the updated file: the digits of the number, "/" and the law's year
// (1899, the year of the empty date, when the law has no date).
QString numeroLeiAtualizada(const QString& lei, const QDate& data);

// ---- the files ----

// The file names: "ZOVRAN_LDO_INICIAL_<ano>_A.XML" and
// "ZOVRAN_LDO_ATUALIZADO_<ano>_<nn>QUAD_A.XML" (nn "01", "02", "03" for mes "04", "08", "12";
// empty for another month).
QString nomeArquivoLdoInicial(const QString& ano);
QString nomeArquivoLdoAtualizado(const QString& ano, const QString& mes);

// Writes the initial LDO; returns the path written, empty when no file was written (an error was
// logged). A cancel request seen at a section or program boundary throws Cancelado.
QString LDO_INICIAL(ServicosPlanejamento& run);
// Writes the updated LDO of the quadrimestre closing in mes ("04", "08", "12"), the same way. An
// error before the file name is shown (reading the LDO entry) reaches the caller.
QString LDO_ATUAL(ServicosPlanejamento& run, const QString& mes);

// The LDO item: tipo "I" the initial file, "A" the updated one.
class GeradorLdo : public GeradorPlanejamento {
public:
    bool atende(Item item) const override { return item == Item::LDO; }
    QString gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) override;
};

}  // namespace zovran::planning
