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

QString pastaXsdOficial(QWidget* parent, const std::function<QString()>& escolhePasta)
{
    ini::IniFile zovranIni(data::arquivoZovranIni());
    if (!zovranIni.exists())
        return {};
    const QString pasta = data::caminhoSistema(zovranIni.readString(QStringLiteral("PATH"), QStringLiteral("XSDOFICIAL")));
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        return pasta;
    msg::warning(QStringLiteral("Indique a pasta se encontram os XSDs zovran está instalado!"));
    QString escolhida = escolhePasta ? escolhePasta() : QFileDialog::getExistingDirectory(parent);
    if (escolhida.isEmpty())
        return {};
    while (escolhida.size() > 1 && (escolhida.endsWith(u'/') || escolhida.endsWith(u'\\')))
        escolhida.chop(1);
    zovranIni.writeString(QStringLiteral("PATH"), QStringLiteral("XSDOFICIAL"), escolhida);
    return escolhida;
}

XmlEditSettings configuracaoPadraoXmlEdit(const QString& cnpjCliente, const xmledit::CabecalhoCliente& cliente,
                                          QWidget* parent)
{
    XmlEditSettings s;
    s.recentes = [] {
        QList<std::pair<QString, QDateTime>> rows;
        const QString arquivo = data::caminhoSistema(data::CAMINHO_POR_CODIGO(QStringLiteral("D")) + QStringLiteral("ARQZOVRANRECENTE.XML"));
        if (!QFileInfo(arquivo).isFile())
            return rows;
        try {
            const datapacket::Table t = datapacket::loadFromFile(arquivo);
            for (int r = 0; r < t.rowCount(); ++r)
                rows.append({t.text(r, QStringLiteral("ARQUIVO")), t.dateTime(r, QStringLiteral("DATAHORA"))});
        } catch (const std::exception&) {
            // an unreadable list shows no recent files
        }
        return rows;
    };
    s.pastaSaida = data::caminhoSistema(ini::IniFile(data::arquivoZovranIni())
                       .readString(cnpjCliente, QStringLiteral("DIR") + data::ANO_EXERCICIO));
    s.pastaXsd = [parent] { return pastaXsdOficial(parent); };
    s.nomesLayout = [] { return xmledit::layoutNames(data::nomesLayout()); };
    s.redefineLayouts = [] {
        data::LAYOUT_CONTASCORRENTES = QStringLiteral("ZOVRAN_CONTASCORRENTES_") + data::ANO_LAYOUT + QStringLiteral("_A");
        data::LAYOUT_CONTASCONTABEIS = QStringLiteral("ZOVRAN_CONTASCONTABEIS_") + data::ANO_LAYOUT + QStringLiteral("_A");
    };
    s.cliente = cliente;
    s.pastaPrograma = data::pastaExecutavel();
    return s;
}

} // namespace zovran::ui
