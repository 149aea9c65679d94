// zovran-datagen: builds a local installation with a generated municipality.
//
//   zovran-datagen --out DIR [--year 2015] [--seed 1] [--entities 3] [--scale 1] [--journal-rows N]
//                  [--script 8577] [--events 230] [--previous] [--design] [--xsd]
//                  [--incorporated 2,3] [--schema FILE]... [--help]
//
// --schema runs a further schema file on the exercise databases (after schema.sql).
//
// DIR then holds TULK.INI, ZOVRAN.INI and TULK_8/ with the databases; start the program with
// --config DIR.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "DataGen.h"

namespace {

// Goes to stdout for --help and to stderr after the message of a usage error. The defaults quoted
// here are plain text, so a changed default has to be changed here too.
const char* const kUso =
    "usage: zovran-datagen --out DIR [options]\n"
    "  --out DIR           installation folder: TULK.INI, ZOVRAN.INI, TULK_8/ (databases), SAIDA/ (output)\n"
    "  --year Y            exercise year (default 2015)\n"
    "  --seed N            seed of the generated data (default 1)\n"
    "  --entities N        entities of the municipality, the city hall first (default 3)\n"
    "  --scale N           organs, units and registers grow with N (default 1)\n"
    "  --journal-rows N    journal rows of the year, all entities (default 2000 per entity times the scale)\n"
    "  --script N          VERSAO.NROSCRIPT of the exercise database (default 8577; -1: no row)\n"
    "  --events N          VERSAO.NROVERSAO of TCE_PCASP.FDB (default 230; -1: no row)\n"
    "  --previous          also the previous exercise's database\n"
    "  --incorporated E,.. entities incorporated here (comma list): GERA_ZOVRAN null, INCORPORADO 'S',\n"
    "                      no journal, registers or balances of their own; the city hall loads their files\n"
    "  --design            TULK.INI allows the \"design\" parameter\n"
    "  --xsd               copies the fixture XSD schemas to DIR/XSD, the validation folder of ZOVRAN.INI\n"
    "  --schema FILE       a further schema file run on the exercise databases (repeatable)\n"
    "  --help              this text\n";

// Only prints and returns the status, so main must return its result to stop. The 64 tells a wrong
// command line from the 1 of a failed generation.
int erroUso(const QString& texto) {
    std::fprintf(stderr, "zovran-datagen: %s\n%s", texto.toUtf8().constData(), kUso);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    zovran::datagen::Opcoes op;
    zovran::datagen::OpcoesInstalacao inst;
    // Options with a value: the value follows; integer options must read as integers.
    QString falta;
    // Moves i onto the value, so the loop's own ++i then reaches the next option. The next word is
    // taken even when it starts with a dash, which lets "--script -1" through. At the end of the
    // list i stays put and falta keeps the option's name: a final "--year" is told as "option
    // --year needs a value".
    auto valor = [&](int& i) {
        if (i + 1 < a.size()) return a.at(++i);
        falta = a.at(i);
        return QString();
    };
    QString invalido;
    auto inteiro = [&](int& i) {
        // Read before valor moves i, or the message would name the value instead of the option.
        const QString o = a.at(i);
        const QString v = valor(i);
        bool ok = false;
        const long long n = v.toLongLong(&ok);
        // A missing value comes back as empty text and fails the conversion too; falta already
        // covers that case, so invalido is kept for a value that was given.
        if (!ok && falta.isEmpty()) invalido = o + " " + v;
        return n;
    };
    for (int i = 0; i < a.size(); ++i) {
        const QString o = a.at(i);
        // Answered as soon as it is met, without asking for --out; an error in an earlier option
        // has already ended the run.
        if (o == "--help" || o == "-h") {
            std::fputs(kUso, stdout);
            return 0;
        }
        if (o == "--out")
            inst.raiz = valor(i);
        else if (o == "--year")
            op.ano = int(inteiro(i));
        else if (o == "--seed")
            op.semente = std::uint64_t(inteiro(i));
        else if (o == "--entities")
            op.entidades = int(inteiro(i));
        else if (o == "--scale")
            op.escala = int(inteiro(i));
        else if (o == "--journal-rows")
            op.linhasDiario = inteiro(i);
        else if (o == "--script")
            inst.nroScript = int(inteiro(i));
        else if (o == "--events")
            inst.nroVersao = int(inteiro(i));
        else if (o == "--previous")
            inst.anterior = true;
        else if (o == "--design")
            inst.permiteDesign = true;
        else if (o == "--xsd")
            inst.xsd = true;
        else if (o == "--schema")
            inst.extraSchemas << valor(i);
        else if (o == "--incorporated") {
            const QString v = valor(i);
            // Spaces around a number are dropped, so "2, 3" in quotes works, while an empty piece
            // as in "2,,3" refuses the whole value. Numbers are appended, so a repeated option
            // adds to the list.
            for (const QString& n : v.split(',')) {
                bool ok = false;
                const int e = n.trimmed().toInt(&ok);
                if (ok)
                    op.incorporadas << e;
                else if (falta.isEmpty())
                    invalido = o + " " + v;
            }
        } else
            return erroUso("unknown option " + o);
        // Tested after each option, so the first mistake on the line is the one reported and
        // nothing has been created yet.
        if (!falta.isEmpty()) return erroUso("option " + falta + " needs a value");
        if (!invalido.isEmpty()) return erroUso("not a number: " + invalido);
    }
    if (inst.raiz.isEmpty()) return erroUso("--out DIR is required");
    if (op.ano < 2000) return erroUso("--year must be 2000 or later");
    if (op.entidades < 1 || op.escala < 1 || op.linhasDiario < 0)
        return erroUso("--entities and --scale must be at least 1, --journal-rows not negative");
    // Waits for the end of the parsing because --entities may come after --incorporated. With 3
    // entities, 2 and 3 pass; with a single one, no number does.
    for (const int e : op.incorporadas)
        if (e < 2 || e > op.entidades)
            return erroUso("--incorporated takes entities 2 to " + QString::number(op.entidades) +
                           " (the city hall, 1, loads them)");
    try {
        const auto i = zovran::datagen::criaInstalacao(inst, op);
        // Reached only when criaInstalacao returned without throwing, so a failed run prints no
        // FILE line. The toUtf8 temporaries live until the call ends, which keeps their constData
        // pointers valid.
        std::printf("FILE %s\nFILE %s\nFILE %s\n", i.exercicio.toUtf8().constData(), i.tulkIni.toUtf8().constData(),
                    i.zovranIni.toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
