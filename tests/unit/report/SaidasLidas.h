#pragma once
// What the report tests share: the one graphical application the painter needs in a test program,
// and the text an outside reader (pdftotext, pdffonts, unzip…) prints for a written file.
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zovran::test {

// Creates the application on first use; every test that paints calls it first.
inline QGuiApplication* aplicacaoGrafica() {
    if (auto* existente = qobject_cast<QGuiApplication*>(QGuiApplication::instance())) return existente;
    static int argc = 1;
    static char arg0[] = "unit_report";
    static char* argv[] = {arg0, nullptr};
    return new QGuiApplication(argc, argv);
}

// The program's standard output; on failure a marker naming it, which no expected text matches.
inline QString saidaDe(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(programa, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace zovran::test
