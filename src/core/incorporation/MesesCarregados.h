#pragma once
// What the incorporation window shows before a load: the entity lists of its two modes, the check
// of a typed entity code and the months of one kind already loaded (or generated) for an entity,
// read from DESCRITOR. The window and zovran-cli run the same queries.
#include "core/incorporation/Preparacao.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace zovran::incorporation {

// The pick list's statement: in previous-year mode the city hall's entity and the entities that
// produce their own files, otherwise every entity whose TIPO is set and is not the city hall's.
QString sqlPesquisaEntidades(bool anterior);

// The typed entity code looked up with the mode's condition (the code as a parameter; a code that
// is no number is not found). In previous-year mode an entity other than the city hall's is
// accepted after the warning "É necessário carregar somente as entidades que prestam contas por
// esta instituição!".
struct EntidadeDigitada {
    bool encontrada = false;
    QString nome;
};
EntidadeDigitada verificaEntidade(db::Connection& cn, const QString& codigo, bool anterior);

// The heading of the months panel of a kind: "Meses Carregados (Cadastros)" ...
QString tituloMeses(TipoArquivo tipo);

// The exercise whose months the panel shows: CADCLI.MEXER, or the year before in previous-year mode.
QString exercicioDosMeses(db::Connection& cn, bool anterior);

// The distinct DESCRITOR months ("01" to "14", in order) of an entity (its code as typed: "02" is
// entity 2), kind and exercise.
QStringList mesesCarregados(db::Connection& cn, const QString& entidade, TipoArquivo tipo, const QString& exercicio);

}  // namespace zovran::incorporation
