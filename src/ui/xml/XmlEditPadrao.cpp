/*
 * Gathers the program's own data into the settings object the editor window works from. The output
 * folder, client header and program folder are fixed when the object is built; the recent files,
 * XSD folder and layout names are functions, so they are looked up at each call. The layout reset
 * assigns shared variables in the data namespace, so its effect goes beyond the window.
 */
#include "ui/xml/XmlEditPadrao.h"

#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zovran::ui {

QString pastaXsdOficial(QWidget* parent, const std::function<QString()>& escolhePasta) {
    return data::pastaXsdOficial(escolhePasta ? escolhePasta : [parent] {
        return QFileDialog::getExistingDirectory(parent,
                                                 QStringLiteral("Selecione a Pasta onde os arquivos XML serão salvos"));
    });
}

XmlEditSettings configuracaoPadraoXmlEdit(const QString& cnpjCliente, const xmledit::CabecalhoCliente& cliente,
                                          QWidget* parent) {
    XmlEditSettings s;
    s.recentes = [] {
        QList<std::pair<QString, QDateTime>> rows;
        const QString arquivo = data::caminhoSistema(data::CAMINHO_POR_CODIGO(QStringLiteral("D")) +
                                                     QStringLiteral("ARQZOVRANRECENTE.XML"));
        if (!QFileInfo(arquivo).isFile()) return rows;
        // rows is declared outside the try, so an exception part-way returns the entries read
        // before it.
        try {
            const datapacket::Table t = datapacket::loadFromFile(arquivo);
            for (int r = 0; r < t.rowCount(); ++r)
                rows.append({t.text(r, QStringLiteral("ARQUIVO")), t.dateTime(r, QStringLiteral("DATAHORA"))});
        } catch (const std::exception&) {
            // an unreadable list shows no recent files
        }
        return rows;
    };
    // The key carries the exercise, for example DIR2015 for 2015.
    s.pastaSaida = data::caminhoSistema(
        ini::IniFile(data::arquivoZovranIni()).readString(cnpjCliente, QStringLiteral("DIR") + data::ANO_EXERCICIO));
    // parent is kept as a plain pointer, so it must outlive the settings that call this.
    s.pastaXsd = [parent] { return pastaXsdOficial(parent); };
    s.nomesLayout = [] { return xmledit::layoutNames(data::nomesLayout()); };
    s.redefineLayouts = [] {
        data::LAYOUT_CONTASCORRENTES =
            QStringLiteral("ZOVRAN_CONTASCORRENTES_") + data::ANO_LAYOUT + QStringLiteral("_A");
        data::LAYOUT_CONTASCONTABEIS =
            QStringLiteral("ZOVRAN_CONTASCONTABEIS_") + data::ANO_LAYOUT + QStringLiteral("_A");
    };
    s.cliente = cliente;
    s.pastaPrograma = data::pastaExecutavel();
    return s;
}

}  // namespace zovran::ui
