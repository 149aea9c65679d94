// Browse and edit states of a register form, and the sort of a grid by its column titles, on real
// widgets (offscreen).
#include "ui/common/EstadoCampos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zovran::ui;

namespace {
// Checks how BLOQUEIA_CAMPOS (browse) and LIBERA_CAMPOS (edit) change enabling, colours and
// contents of widgets, and how ORDENA_GRID sorts a grid on a title click. A data table drives the
// state test: each row names a widget kind, a tag and an object name, and says what both routines
// must leave behind. The routines tell widgets apart by Qt class, by the dynamic properties
// "dataField", "papel" and "tag", and by object name, so the builder sets just these. Clearing of
// values and sorting have their own tests, with small forms and models built in place.
QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }
QColor janela() { return QApplication::palette().color(QPalette::Base); }
QColor face() { return QApplication::palette().color(QPalette::Button); }
}  // namespace

class TstEstadoCampos : public QObject {
    Q_OBJECT

    // One widget of each kind on a form; `make` builds it, the table says its state after each routine.
    struct Built {
        QWidget* form;
        QWidget* w;
    };

private slots:
    void states_data();
    void states();
    void clearsAndSelection();
    void gridSort();
};

// Several kinds share one Qt class and differ only in a property set by make: LineEdit and DbEdit
// are both QLineEdit, and only the second has a "dataField".
enum Kind {
    LineEdit,
    DbEdit,
    MaskEdit,
    Combo,
    DbCombo,
    Group,
    DbGroup,
    Date,
    DbDate,
    Memo,
    DbMemo,
    Check,
    Speed,
    Navigator,
    Grid,
    Button,
    RzButton
};
// Test data columns carry their values as meta types, so addColumn and QFETCH need the enum
// declared as one.
Q_DECLARE_METATYPE(Kind)

void TstEstadoCampos::states_data() {
    // The values of each row below are streamed in this same order, and QFETCH finds them by these
    // names and types.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("browseEnabled");
    QTest::addColumn<bool>("editEnabled");
    QTest::addColumn<QString>("browseColour");  // "grey", "window", "face", "white" or "" (not checked)
    QTest::addColumn<QString>("editColour");

    QTest::newRow("TEdit") << LineEdit << 0 << "" << false << true << "grey"
                           << "window";
    QTest::newRow("TDBEdit") << DbEdit << 0 << "" << false << true << "grey"
                             << "window";
    QTest::newRow("TMaskEdit") << MaskEdit << 0 << "" << false << true << "grey"
                               << "window";
    QTest::newRow("TComboBox") << Combo << 0 << "" << false << true << "grey"
                               << "window";
    QTest::newRow("TDBLookupComboBox") << DbCombo << 0 << "" << false << true << "grey"
                                       << "window";
    QTest::newRow("TDateTimePicker") << Date << 0 << "" << false << true << "grey"
                                     << "window";
    QTest::newRow("TEvDBDateEdit") << DbDate << 0 << "" << false << true << "grey"
                                   << "window";
    // Tag 99 takes a widget out of the browse and edit switching: it stays enabled in both, and
    // its colour is not checked.
    QTest::newRow("TEvDBDateEdit tag 99") << DbDate << 99 << "" << true << true << ""
                                          << "";
    QTest::newRow("TMemo") << Memo << 0 << "" << false << true << "grey"
                           << "window";
    QTest::newRow("TMemo tag 99") << Memo << 99 << "" << true << true << ""
                                  << "";
    // A memo bound to a field is not disabled while browsing. It turns grey and read-only instead,
    // which the end of states() checks.
    QTest::newRow("TDBMemo stays enabled") << DbMemo << 0 << "" << true << true << "grey"
                                           << "window";
    QTest::newRow("TCheckBox") << Check << 0 << "" << false << true << ""
                               << "";
    QTest::newRow("TCheckBox tag 99") << Check << 99 << "" << true << true << ""
                                      << "";
    QTest::newRow("TRadioGroup") << Group << 0 << "" << false << true << ""
                                 << "";
    // Tag 98 reverses the usual order for a group: enabled while browsing, disabled while editing.
    // Tag 99 on the next row keeps it enabled throughout.
    QTest::newRow("TRadioGroup tag 98") << Group << 98 << "" << true << false << ""
                                        << "";
    QTest::newRow("TRadioGroup tag 99") << Group << 99 << "" << true << true << ""
                                        << "";
    QTest::newRow("TRzDBRadioGroup") << DbGroup << 0 << "" << false << true << ""
                                     << "";
    QTest::newRow("TRzDBRadioGroup tag 99") << DbGroup << 99 << "" << true << true << ""
                                            << "";
    QTest::newRow("TSpeedButton") << Speed << 0 << "" << false << true << ""
                                  << "";
    QTest::newRow("TSpeedButton tag 99") << Speed << 99 << "" << true << true << ""
                                         << "";
    // The name alone exempts this button: with the same kind and tag 0 but no name, the row
    // "TSpeedButton" expects it disabled while browsing.
    QTest::newRow("spHelpForm untouched") << Speed << 0 << "spHelpForm" << true << true << ""
                                          << "";
    // A navigator works the other way round from the fields, as moving between records belongs to
    // browsing. Tag 2 swaps its two states.
    QTest::newRow("TRzDBNavigator") << Navigator << 0 << "" << true << false << ""
                                    << "";
    QTest::newRow("TRzDBNavigator tag 2") << Navigator << 2 << "" << false << true << ""
                                          << "";
    // Grid tags act on two things separately. Tag 0 is enabled and white while browsing, then
    // disabled and face-coloured. Tag 55 keeps that enabling but swaps the colours, so the enabled
    // grid has the face colour. Tag 2 swaps both, giving a grid that is enabled and white while
    // editing.
    QTest::newRow("TDBGrid") << Grid << 0 << "" << true << false << "white"
                             << "face";
    QTest::newRow("TDBGrid tag 55") << Grid << 55 << "" << true << false << "face"
                                    << "white";
    QTest::newRow("TDBGrid tag 2") << Grid << 2 << "" << false << true << "face"
                                   << "white";
    // Buttons are sorted by name: btnOk and btAux belong to editing, btnInserir to browsing. Tag 2
    // reverses either sort, as the BTNCANCEL and second btnInserir rows show, and tag 3 leaves
    // btnSair enabled in both states.
    QTest::newRow("btnOk") << Button << 0 << "btnOk" << false << true << ""
                           << "";
    QTest::newRow("BTNCANCEL tag 2") << Button << 2 << "BTNCANCEL" << true << false << ""
                                     << "";
    QTest::newRow("btAux") << Button << 0 << "btAux" << false << true << ""
                           << "";
    QTest::newRow("btnInserir") << Button << 0 << "btnInserir" << true << false << ""
                                << "";
    QTest::newRow("btnInserir tag 2") << Button << 2 << "btnInserir" << false << true << ""
                                      << "";
    QTest::newRow("btnSair tag 3") << Button << 3 << "btnSair" << true << true << ""
                                   << "";
    // For a button whose "papel" is TRzBitBtn, tag 66 means enabled only while editing, whatever
    // the name: btnAlterar with tag 66 acts like btnOk, and with tag 0 it goes back to browsing
    // only.
    QTest::newRow("TRzBitBtn btnOk tag 66") << RzButton << 66 << "btnOk" << false << true << ""
                                            << "";
    QTest::newRow("TRzBitBtn other tag 66") << RzButton << 66 << "btnAlterar" << false << true << ""
                                            << "";
    QTest::newRow("TRzBitBtn other") << RzButton << 0 << "btnAlterar" << true << false << ""
                                     << "";
}

// Builds a widget of the given kind as a child of form, which owns it. Tag and object name are
// left to the caller, since they vary by row and not by kind.
static QWidget* make(Kind kind, QWidget* form) {
    QWidget* w = nullptr;
    switch (kind) {
        case LineEdit:
            w = new QLineEdit(form);
            break;
        case DbEdit:
            w = new QLineEdit(form);
            w->setProperty("dataField", "NOME");
            break;
        case MaskEdit: {
            auto* e = new QLineEdit(form);
            // The input mask is all that sets this kind apart from a plain line edit.
            e->setInputMask("99/99/9999");
            w = e;
            break;
        }
        case Combo:
        case DbCombo: {
            auto* c = new QComboBox(form);
            c->addItems({"a", "b"});
            c->setEditable(true);
            if (kind == DbCombo) c->setProperty("dataField", "TIPO");
            w = c;
            break;
        }
        case Group:
            w = new QGroupBox(form);
            break;
        case DbGroup:
            w = new QGroupBox(form);
            w->setProperty("dataField", "TIPO");
            break;
        case Date:
            w = new QDateEdit(form);
            break;
        case DbDate:
            w = new QDateEdit(form);
            w->setProperty("dataField", "DATA");
            break;
        case Memo:
            w = new QPlainTextEdit(form);
            break;
        case DbMemo:
            w = new QPlainTextEdit(form);
            w->setProperty("dataField", "OBS");
            break;
        case Check:
            w = new QCheckBox(form);
            break;
        case Speed:
            w = new QToolButton(form);
            break;
        case Navigator:
            w = new QWidget(form);
            // A bare QWidget has nothing else to be recognised by, so the "papel" property carries
            // its role.
            w->setProperty("papel", "TRzDBNavigator");
            break;
        case Grid: {
            auto* t = new QTableView(form);
            // The model is a child of the table and is deleted with it.
            t->setModel(new QStandardItemModel(2, 2, t));
            w = t;
            break;
        }
        case Button:
            w = new QPushButton(form);
            break;
        case RzButton:
            w = new QPushButton(form);
            w->setProperty("papel", "TRzBitBtn");
            break;
    }
    return w;
}

// Turns a colour word of the data table into the colour expected. "window" is the Base role of the
// application palette, not its Window role. A word not listed gives white, so a misspelt one would
// be compared as white; empty words never get here, because states() skips them.
static QColor colour(const QString& name) {
    if (name == "grey") return corCinza();
    if (name == "window") return janela();
    if (name == "face") return face();
    return QColor(Qt::white);
}

// Runs one data row on two forms: the widget directly on the first, and an equal one inside a
// panel on the second. Each form goes to browse and then to edit, with enabling and colour checked
// after each routine.
void TstEstadoCampos::states() {
    QFETCH(Kind, kind);
    QFETCH(int, tag);
    QFETCH(QString, name);
    QFETCH(bool, browseEnabled);
    QFETCH(bool, editEnabled);
    QFETCH(QString, browseColour);
    QFETCH(QString, editColour);
    QWidget form;
    QWidget* w = make(kind, &form);
    w->setProperty("tag", tag);
    if (!name.isEmpty()) w->setObjectName(name);
    // A widget nested in a panel is reached too.
    QWidget form2;
    auto* panel = new QWidget(&form2);
    QWidget* nested = make(kind, panel);
    nested->setProperty("tag", tag);
    if (!name.isEmpty()) nested->setObjectName(name);

    for (QWidget* x : {w, nested}) {
        // Each widget is checked against the form that contains it, as the routines act on the
        // form they are given.
        QWidget* f = x == w ? &form : &form2;
        BLOQUEIA_CAMPOS(f);
        QCOMPARE(x->isEnabled(), browseEnabled);
        // An empty colour word in the row means the colour is not part of the check.
        if (!browseColour.isEmpty()) QCOMPARE(base(x), colour(browseColour));
        LIBERA_CAMPOS(f);
        QCOMPARE(x->isEnabled(), editEnabled);
        if (!editColour.isEmpty()) QCOMPARE(base(x), colour(editColour));
    }
    // The read-only memo of the browse state.
    if (kind == DbMemo) {
        // The loop left the form in the edit state, so browse is entered again to see the
        // read-only flag come on and then go off. The casts hold because make builds a
        // QPlainTextEdit for this kind.
        BLOQUEIA_CAMPOS(&form);
        QVERIFY(static_cast<QPlainTextEdit*>(w)->isReadOnly());
        LIBERA_CAMPOS(&form);
        QVERIFY(!static_cast<QPlainTextEdit*>(w)->isReadOnly());
    }
}

// Shows which contents each routine wipes. Browse empties the plain edit and memo and deselects
// the combo. Edit empties the edit and memo but leaves the combo's choice alone. The edit with a
// dataField keeps its text under browse, and so do the memo and combo with tag 99.
void TstEstadoCampos::clearsAndSelection() {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* dbEdit = new QLineEdit(&form);
    dbEdit->setProperty("dataField", "NOME");
    auto* memo = new QPlainTextEdit(&form);
    auto* keptMemo = new QPlainTextEdit(&form);
    keptMemo->setProperty("tag", 99);
    auto* combo = new QComboBox(&form);
    combo->addItems({"a", "b"});
    auto* keptCombo = new QComboBox(&form);
    keptCombo->addItems({"a", "b"});
    keptCombo->setProperty("tag", 99);
    // Puts a value in every widget. It runs before each routine, since the first one has already
    // emptied some of them and a second clear would otherwise prove nothing.
    auto fill = [&] {
        edit->setText("x");
        dbEdit->setText("y");
        memo->setPlainText("m");
        keptMemo->setPlainText("k");
        combo->setCurrentIndex(1);
        keptCombo->setCurrentIndex(1);
    };
    fill();
    BLOQUEIA_CAMPOS(&form);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(dbEdit->text(), QString("y"));  // a data-aware edit shows its field
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(keptMemo->toPlainText(), QString("k"));
    // Index -1 is no selection; the items themselves are not what is checked.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(keptCombo->currentIndex(), 1);
    fill();
    LIBERA_CAMPOS(&form);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(memo->toPlainText(), QString());
    // Unlike browse, edit keeps the selected item, so the index is still the 1 set by fill.
    QCOMPARE(combo->currentIndex(), 1);
    BLOQUEIA_CAMPOS(nullptr);  // no form: nothing happens
}

// Clicks column titles in sequence and checks the index name, the first row and the current row
// after each click. Then come a grid that starts out ordered, one without a proxy, and calls that
// must do nothing.
void TstEstadoCampos::gridSort() {
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Código", "Nome"});
    // The index name is built from the field name under this role, not from the visible title:
    // "Código" gives idxCODIGOAsc.
    model.setHeaderData(0, Qt::Horizontal, "CODIGO", kFieldNameRole);
    model.setHeaderData(1, Qt::Horizontal, "NOME", kFieldNameRole);
    const QStringList names = {"Carla", "Ana", "Bruno"};
    for (int i = 0; i < 3; ++i)
        model.appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(names[i])});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QTableView grid;
    grid.setModel(&proxy);
    // Reads through the proxy, so row 0 is the first row in sorted order and not the first one
    // appended.
    auto first = [&](int col) { return proxy.index(0, col).data().toString(); };

    struct Click {
        int column;
        const char* index;
        const char* firstName;
    };
    // The codes are 1 Carla, 2 Ana, 3 Bruno. A repeated click on a column flips its direction:
    // NOME ascending starts with Ana, descending with Carla. Changing column always starts
    // ascending again, even when that column was used before: the fifth click gives idxNOMEAsc.
    // The last click repeats CODIGO, so it goes descending and Bruno, code 3, comes first.
    const Click clicks[] = {
        {1, "idxNOMEAsc", "Ana"},     {1, "idxNOMEDec", "Carla"}, {1, "idxNOMEAsc", "Ana"},
        {0, "idxCODIGOAsc", "Carla"}, {1, "idxNOMEAsc", "Ana"},   {0, "idxCODIGOAsc", "Carla"},
        {0, "idxCODIGODec", "Bruno"},
    };
    for (const Click& c : clicks) {
        // Moves off the first row before every click, so the check for row 0 below proves that the
        // sort moved the selection back.
        grid.setCurrentIndex(proxy.index(2, 1));
        ORDENA_GRID(&grid, c.column);
        QCOMPARE(proxy.property("indexName").toString(), QString(c.index));
        QCOMPARE(first(1), QString(c.firstName));
        QCOMPARE(grid.currentIndex().row(), 0);  // back on the first row
    }

    // A grid already ordered by the field: the first click reverses it.
    QSortFilterProxyModel byName;
    byName.setSourceModel(&model);
    // Only this property says the rows are in NOME order; no indexName is set. The first click on
    // that column therefore counts as a repeat and gives Dec where a fresh grid would give Asc.
    byName.setProperty("indexFieldNames", "NOME");
    QTableView grid2;
    grid2.setModel(&byName);
    ORDENA_GRID(&grid2, 1);
    QCOMPARE(byName.property("indexName").toString(), QString("idxNOMEDec"));
    QCOMPARE(byName.index(0, 1).data().toString(), QString("Carla"));

    // Without a sortable dataset nothing happens.
    QTableView plain;
    // The view sits directly on the item model, with no sort proxy between. Carla staying first
    // shows nothing was sorted, as ascending order would bring Ana up.
    plain.setModel(&model);
    ORDENA_GRID(&plain, 1);
    QCOMPARE(model.index(0, 1).data().toString(), QString("Carla"));
    ORDENA_GRID(nullptr, 0);
    // Column 7 lies beyond the model's two columns; the call must simply return.
    ORDENA_GRID(&grid, 7);
}

QTEST_MAIN(TstEstadoCampos)
#include "tst_estadocampos.moc"
