#pragma once
// The shape shared by the commitment kinds (10, 11 and 14 to 17): a record per entity, budget
// entity (court codes of organ, budget unit and executing unit), commitment number and year, the
// kind's date and account. A kind gives its texts and its departures; tipoEmpenho fills the journal
// key, the checks, the own columns and the emission, which are the same in all of them.
#include "core/contascorrentes/Comum.h"

namespace zovran::contascorrentes {

struct Empenho {
    Identidade identidade;
    const char* colunaData;    // staging column of the kind's date ("DATAVENCIMENTO")
    const char* elementoData;  // its element ("DataVencimento")
    const char* linhaData;     // the empty-field line of DATA_XML
    // How the balance messages name a record (templates, see Tipos.h): the description of the
    // inverted and not-found lines is nome + registro + " ", the differs line's tail
    // ") PARA " + artigo + nome + registro + "!"; a kind whose lines differ gives them whole instead.
    const char* nome = nullptr;      // "REFORÇO >= "
    const char* artigo = nullptr;    // "O ", "A "
    const char* registro = nullptr;  // "ORGÃO: {ORGAO}, ..."
    const char* descricao = nullptr;
    const char* caudaDiferenca = nullptr;
    bool porAno = true;  // by commitment year, then number (else by number)
    const char* comSaldo = "COM SALDO DE ";
    const char* naoEncontrado = nullptr;   // the whole not-found line (template, see Tipos.h)
    const char* prefixoAnoData = nullptr;  // row-error prefix of the ANO_DOC and DATA_XML lines
    const char* PREFIX_GRAVACAO = nullptr;
    const char* solucaoInvertido = nullptr;  // guidance line after an inverted balance (null: none)
    Pergunta pergunta = Pergunta::AposSomas;
    bool comparaSoComSaldo = false;
    bool (*antesDaLinha)(Contexto&, const Tipo&, const db::Row& periodo) = nullptr;
};

Tipo tipoEmpenho(const Empenho& e);

}  // namespace zovran::contascorrentes
