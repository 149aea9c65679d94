// zovran-datagen: builds a local installation with a generated municipality.
//
//   zovran-datagen --out DIR [--year 2015] [--seed 1] [--entities 3] [--scale 1]
//                  [--script 8577] [--events 230] [--previous] [--design] [--schema FILE]...
//
// --schema runs a further schema file on the exercise databases (after schema.sql).
//
// DIR then holds TULK.INI, ZOVRAN.INI and TULK_8/ with the databases; start the program with
// --config DIR.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "DataGen.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    zovran::datagen::Opcoes op;
    zovran::datagen::OpcoesInstalacao inst;
    auto valor = [&](int& i) { return i + 1 < a.size() ? a.at(++i) : QString(); };
    for (int i = 0; i < a.size(); ++i) {
        const QString o = a.at(i);
        if (o == "--out") inst.raiz = valor(i);
        else if (o == "--year") op.ano = valor(i).toInt();
        else if (o == "--seed") op.semente = valor(i).toULongLong();
        else if (o == "--entities") op.entidades = valor(i).toInt();
        else if (o == "--scale") op.escala = valor(i).toInt();
        else if (o == "--script") inst.nroScript = valor(i).toInt();
        else if (o == "--events") inst.nroVersao = valor(i).toInt();
        else if (o == "--previous") inst.anterior = true;
        else if (o == "--design") inst.permiteDesign = true;
        else if (o == "--schema") inst.extraSchemas << valor(i);
        else {
            std::fprintf(stderr, "unknown option %s\n", o.toUtf8().constData());
            return 64;
        }
    }
    if (inst.raiz.isEmpty() || op.ano < 2000) {
        std::fprintf(stderr, "usage: zovran-datagen --out DIR [--year Y] [--seed N] [--entities N] [--scale N] "
                             "[--script N] [--events N] [--previous] [--design] [--schema FILE]...\n");
        return 64;
    }
    try {
        const auto i = zovran::datagen::criaInstalacao(inst, op);
        std::printf("FILE %s\nFILE %s\nFILE %s\n", i.exercicio.toUtf8().constData(), i.tulkIni.toUtf8().constData(),
                    i.zovranIni.toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
