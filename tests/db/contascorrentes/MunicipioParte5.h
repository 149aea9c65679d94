/*
 * Sets up a test municipality from an SQL script, runs one month of the contas-correntes package
 * over it and turns the resulting XML into text lines that a test can compare. The municipality
 * owns two databases: its own, filled by the base class, and the court's, which the run reaches
 * through the access object handed to it at construction. That access refers to the municipality's
 * member, so the municipality has to outlive the run. Items are read from the run's LISTA_CC list
 * as it stands at the moment of the call, so a kind has to be generated before its items are asked
 * for. The flattening of one element is static, so the run of kinds 33 to 35 uses it too.
 */
#pragma once
// The monthly tests' municipality with an account of each contas-correntes kind of part 5 (18 to
// 27) and their journal entries for the city hall: opening entries on 1 January, a January
// collection, and March movements on every kind (two collection days of one revenue, an advance
// granted and paid back in part, used and returned; agreements granted, received and settled; a
// contract; a pre-commitment and one of no amount; the appropriation used). The revenue register
// (RECEIT, RECDIS) agrees with the revenue account up to each month's end; the court's revenue
// and expense tables sit in a journal-events database of their own.
#include "../monthly/Municipio.h"
#include "ExecucaoCorrentes.h"
#include "PacoteCorrentes.h"
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/contascorrentes/Motor.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"

#include <memory>

namespace zovran::test {

// The amounts are tied together, so a changed row usually needs a change in its partners. Revenue:
// the account's credits are 100.00 by the end of January and 100 + 300 + 200 = 600.00 by the end
// of March, and RECEIT holds the same three amounts on the same dates, each joined to entity 1 by
// a RECDIS row. Advance: 1000.00 less the 400.00 written off leaves 600.00, and the 400.00 is the
// 250.00 used plus the 150.00 returned. Agreement 7/2014 goes from 5000.00 to 4000.00, the
// contract from 12000.00 to 10000.00 and the appropriation from 10000.00 to 9300.00.
inline const char* kParte5Sql = R"SQL(
UPDATE TABEMPRESA SET TRAVA = '2015-12-31';
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('01', 'TESOURO');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('621200001', 'RECEITA REALIZADA', 'A', 'C', '(18)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('113110101', 'ADIANTAMENTO CONCEDIDO', 'A', 'D', '(19)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('891110101', 'ADIANTAMENTO UTILIZADO', 'A', 'C', '(20)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('891120101', 'ADIANTAMENTO DEVOLVIDO', 'A', 'C', '(21)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('812110101', 'CONVENIOS CONCEDIDOS', 'A', 'D', '(22)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('822110101', 'CONVENIOS RECEBIDOS', 'A', 'C', '(23)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('812120101', 'CONVENIOS QUITADOS', 'A', 'D', '(24)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('812310101', 'CONTRATOS', 'A', 'D', '(25)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('622910101', 'PRE-EMPENHO', 'A', 'C', '(26)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('622110101', 'DOTACAO UTILIZADA', 'A', 'C', '(27)', 'N');
-- kind 18: the revenue collected on 15 January, 10 and 20 March, and the register that agrees
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, CODRE, DATA_XML) VALUES (501, 1, '2015-01-15', '621200001', 4, 0, 100.00, 501, '4.1.0.1', 'R', 'ARRECADACAO', '1', '110', '000', '11120431', '2015-01-15');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, CODRE, DATA_XML) VALUES (502, 1, '2015-03-10', '621200001', 4, 0, 300.00, 502, '4.1.0.1', 'R', 'ARRECADACAO', '1', '110', '000', '11120431', '2015-03-10');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, CODRE, DATA_XML) VALUES (503, 1, '2015-03-20', '621200001', 4, 0, 200.00, 503, '4.1.0.1', 'R', 'ARRECADACAO', '1', '001', '001', '11120431', '2015-03-20');
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (1, '2015-01-15', 100.00, 'N', 1);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (2, '2015-03-10', 300.00, 'N', 2);
INSERT INTO RECEIT (ID, DTLAN, VAREC, EXTRA, FICHA) VALUES (3, '2015-03-20', 200.00, 'N', 3);
INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (1, 1, 1);
INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (2, 1, 2);
INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (3, 1, 3);
-- kinds 19 to 21: commitment 15/2015 of the organ 01-01 (UO 11, UE 111)
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT, DATA_XML, AD_PERIODO) VALUES (511, 1, '2015-01-01', '113110101', 1, 1000.00, 0, 511, '1.0.0.1', 'A', 'SALDO INICIAL', '010101', '15', '2015', '2', '12345678909', '2014-12-20', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT, DATA_XML, AD_PERIODO) VALUES (512, 1, '2015-03-12', '113110101', 4, 0, 400.00, 512, '6.3.1.1', 'B', 'BAIXA DO ADIANTAMENTO', '010101', '15', '2015', '2', '12345678909', '2014-12-20', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (513, 1, '2015-03-15', '891110101', 4, 0, 250.00, 513, '6.3.1.2', 'B', 'PRESTACAO DE CONTAS', '010101', '15', '2015', '1', '12345678000199', '2015-03-15');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT, DATA_XML, UO, UE) VALUES (514, 1, '2015-03-16', '891120101', 4, 0, 150.00, 514, '6.3.1.3', 'B', 'DEVOLUCAO', '010101', '15', '2015', '3', 'EX123', '2015-03-16', '12', '121');
-- kinds 22 to 24: agreement 7/2014 granted and settled, 9/2015 received
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONV, ANO_CONV, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (521, 1, '2015-01-01', '812110101', 1, 5000.00, 0, 521, '1.0.0.1', 'A', 'SALDO INICIAL', '7', '2014', '1', '11222333000181', '2014-06-01');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONV, ANO_CONV, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (522, 1, '2015-03-25', '812110101', 4, 0, 1000.00, 522, '8.1.1.2', 'C', 'REPASSE', '7', '2014', '1', '11222333000181', '2014-06-01');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONV, ANO_CONV, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (523, 1, '2015-03-05', '822110101', 4, 0, 800.00, 523, '8.2.1.1', 'C', 'CONVENIO RECEBIDO', '9', '2015', '4', '123', '2015-03-05');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONV, ANO_CONV, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (524, 1, '2015-03-25', '812120101', 4, 300.00, 0, 524, '8.1.2.1', 'C', 'QUITACAO', '7', '2014', '10', '999', '2015-03-25');
-- kind 25: contract 31/2014
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT) VALUES (531, 1, '2015-01-01', '812310101', 1, 12000.00, 0, 531, '1.0.0.1', 'A', 'SALDO INICIAL', '31', '2014', '1', '11222333000181');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT) VALUES (532, 1, '2015-03-28', '812310101', 4, 0, 2000.00, 532, '8.1.3.2', 'C', 'EXECUCAO DO CONTRATO', '31', '2014', '1', '11222333000181');
-- kinds 26 and 27: the budget classification 04.122.0001.2001, category 3.1.90.11.01
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, PROCESSO, DATA_XML) VALUES (541, 1, '2015-03-02', '622910101', 4, 0, 700.00, 541, '5.2.2.1', 'D', 'PRE-EMPENHO', '010101', '04', '122', '0001', '2001', '3.1.90.11.01', '1', '110', '000', '123/2015', '2015-03-02');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO, PROCESSO, DATA_XML) VALUES (542, 1, '2015-03-03', '622910101', 4, 0, 0, 542, '5.2.2.1', 'D', 'PRE-EMPENHO SEM VALOR', '010101', '04', '122', '0001', '2001', '3.1.90.11.01', '1', '110', '000', '124/2015', '2015-03-03');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (551, 1, '2015-01-01', '622110101', 2, 0, 10000.00, 551, '5.2.1.1', 'A', 'DOTACAO INICIAL', '010101', '04', '122', '0001', '2001', '3.1.90.11.01', '1', '001', '001');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (552, 1, '2015-03-02', '622110101', 4, 700.00, 0, 552, '5.2.2.2', 'D', 'EMPENHO', '010101', '04', '122', '0001', '2001', '3.1.90.11.01', '1', '001', '001');
)SQL";

// The court's tables: the revenue code and the expense categories (one summary) of SP 2015.
inline const char* kParte5PcaspSql = R"SQL(
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('11120431', 'A', 'SP', '2015', 'S');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('31901101', 'A', 'SP', '2015');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('31900000', 'S', 'SP', '2015');
)SQL";

// Derives from the plain municipality and not from MunicipioCorrentes, so openings and closings of
// the court's tables are not counted here.
class MunicipioParte5 : public Municipio {
public:
    // The extra SQL goes after the fixture's script, so it can update or delete the rows above as
    // well as add new ones. It reaches the municipality's database alone; the court's tables hold
    // just the fixed rows of kParte5PcaspSql, and a test that needs others has to write them
    // through pcasp.
    explicit MunicipioParte5(const QString& extraSql = {})
        : Municipio(QString::fromUtf8(kParte5Sql) + extraSql),
          pcasp({fixturePath("schema-tce-pcasp.sql")}, QString::fromUtf8(kParte5PcaspSql)) {}

    // Each call builds a new access over the same database. Its closing step does nothing, so the
    // connection is still there for the next opening. The access keeps a reference to pcasp and
    // must not be used after this object is gone.
    contascorrentes::AcessoPcasp acesso() { return acessoPcasp(pcasp); }

    // As a member of the derived class it is created after the municipality's own database and
    // destroyed before it.
    TestDatabase pcasp;
};

// One contas-correntes run of the city hall built without the driver, with the court's code
// tables, and a kind's items as their leaves.
struct ExecucaoParte5 : ExecucaoCorrentes {
    // Only the court's access is set; the entity and the package type keep the defaults of the
    // options.
    ExecucaoParte5(MunicipioParte5& m, int mes) : ExecucaoCorrentes(m, mes, {.pcasp = m.acesso()}) {}

    // The items of a kind, each as "path=text" lines in document order, nested elements by their
    // path ("Credor/gen:CPF/gen:Numero=...", attributes as "@Tipo").
    std::vector<QStringList> itens(const char* elemento) const {
        std::vector<QStringList> r;
        // Looks at direct children of the list only, matched by the full element name. A name that
        // is not there gives an empty result and no error.
        for (pugi::xml_node n : ctx->LISTA_CC.element().children(elemento)) {
            QStringList campos;
            // The path starts empty, so the item's own name is not part of its lines, and an
            // attribute of the item itself comes out as "@Name=value".
            folhas(n, QString(), campos);
            // An item with no attributes and no child elements is still added, as an empty list,
            // so the size of the result is the number of items.
            r.push_back(campos);
        }
        return r;
    }

    // Works depth first, with a path that is either empty or ends in "/". For a Credor holding a
    // gen:CPF with Tipo="2" and a gen:Numero of 123, the calls go down with "Credor/" and then
    // "Credor/gen:CPF/", and the lines are "Credor/gen:CPF/@Tipo=2" and
    // "Credor/gen:CPF/gen:Numero=123".
    static void folhas(pugi::xml_node n, const QString& caminho, QStringList& campos) {
        // Attributes are written before the children, so an element's own lines come ahead of
        // those of the elements inside it.
        for (pugi::xml_attribute a : n.attributes())
            campos << caminho + QStringLiteral("@") + QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
        for (pugi::xml_node c : n.children()) {
            // Text and comment nodes are passed over here; a leaf's text is read from its parent's
            // loop, by child_value below.
            if (c.type() != pugi::node_element) continue;
            // The name keeps its namespace prefix as written in the document, so expected lines
            // must spell out "gen:" where the XML has it.
            const QString nome = caminho + QString::fromUtf8(c.name());
            // The first child decides whether an element is a branch or a leaf. An attribute alone
            // is also enough to go down, because attributes are written by the call made for the
            // element that owns them. An empty element without attributes is a leaf and gives
            // "name=", which tells it apart from a missing element, which gives no line.
            if (c.first_child().type() == pugi::node_element || c.first_attribute())
                folhas(c, nome + u'/', campos);
            else
                campos << nome + u'=' + QString::fromUtf8(c.child_value());
        }
    }

};

}  // namespace zovran::test
