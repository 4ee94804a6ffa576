// A supermarket's month imported through the import class and generated on a
// real embedded Firebird database: the amounts, codes and parties of block C
// against figures read from the fixture XML itself, the stored documents and
// choices that stop a run, the month's earlier file after a failed run, an
// empty month and texts with control characters.

#include "geracaoteste.h"

#include "platform/errors.h"
#include "support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

using namespace geracaoteste;
using geracao::TCampoGeracao;
using icms_ipi::TGeracaoICMSIPI;
using icms_ipi::TOpcoesGeracaoICMSIPI;
using icms_ipi::TResultadoGeracao;
using testsupport::ScriptedUI;

namespace {

QString PastaMes() {
    return QStringLiteral(QUORIX_TEST_DIR "/fixtures/mes_real");
}

// The CFOPs the fixture month converts (supplier's -> the store's).
const QMap<QString, QString> kConversoes{{"5102", "1102"}, {"6403", "2403"}};

// Cents of a decimal text ("617.50" of the XML, "617,50" of the file).
qint64 Centavos(QString texto) {
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // Rounds instead of truncating, since 0.29 * 100 is 28.999999999999996 in a double and must
    // become 29 cents.
    return std::llround(texto.toDouble() * 100);
}

// The figures of one fixture document, read straight from its XML.
struct ItemXml {
    QString CFOP, orig, CST;
    // Amounts in cents by element name. A name the XML lacks reads as 0 through the const
    // operator[], so the sums below need no test for optional elements.
    QMap<QString, qint64> v; // vProd, vFrete, vSeg, vOutro, vDesc, vBC, vICMSST, vFCPST, vIPI
};
struct DocumentoXml {
    QString mod, serie, nNF, chave, emitente, dest, cStat;
    QMap<QString, qint64> total; // ICMSTot
    QList<ItemXml> itens;
};

// Walks the XML with the names of the open elements in caminho, so each value is placed by its
// parent and ancestors: CNPJ, CST and vBC occur in several groups and the name alone would mix
// them up.
DocumentoXml LeDocumento(const QString& arquivo) {
    QFile f(PastaMes() + QLatin1Char('/') + arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    QXmlStreamReader x(&f);
    DocumentoXml d;
    QStringList caminho;
    QString texto;
    // True from a start element until the next end element, so it marks an element without
    // children.
    bool folha = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            caminho << x.name().toString();
            texto.clear();
            folha = true;
            // A new item is opened at the start of det, so itens.last() is the item in progress
            // for the values inside it. The key is the Id attribute without its three-letter
            // prefix "NFe".
            if (caminho.last() == QLatin1String("det"))
                d.itens.append(ItemXml{});
            else if (caminho.last() == QLatin1String("infNFe"))
                d.chave = x.attributes().value(QLatin1String("Id")).toString().mid(3);
            continue;
        }
        if (x.isCharacters()) {
            // Appended, not assigned, because the reader may deliver one text in several pieces.
            texto += x.text();
            continue;
        }
        if (!x.isEndElement())
            continue;
        // The closed name is taken off first, so the last entry left is its parent. For the root
        // the index is -1 and value() returns an empty string.
        const QString nome = caminho.takeLast();
        const QString pai = caminho.value(caminho.size() - 1);
        // The end of a group comes after that of its last child, with folha already false; its
        // text would be left over from that child.
        if (!folha)
            continue;
        folha = false;
        if (pai == QLatin1String("ide") && nome == QLatin1String("mod"))
            d.mod = texto;
        else if (pai == QLatin1String("ide") && nome == QLatin1String("serie"))
            d.serie = texto;
        else if (pai == QLatin1String("ide") && nome == QLatin1String("nNF"))
            d.nNF = texto;
        else if (pai == QLatin1String("emit") && nome == QLatin1String("CNPJ"))
            d.emitente = texto;
        else if (pai == QLatin1String("dest") && nome == QLatin1String("CNPJ"))
            d.dest = texto;
        else if (pai == QLatin1String("infProt") && nome == QLatin1String("cStat"))
            d.cStat = texto;
        else if (pai == QLatin1String("ICMSTot"))
            d.total[nome] = Centavos(texto);
        else if (caminho.contains(QLatin1String("det"))) {
            ItemXml& it = d.itens.last();
            // The tax sits one level deeper, in a group named after its CST, so the test looks for
            // ICMS anywhere on the path. PIS, COFINS and IPI have a CST, and may have a vBC, of
            // their own.
            const bool icms = caminho.contains(QLatin1String("ICMS"));
            if (pai == QLatin1String("prod") && nome == QLatin1String("CFOP"))
                it.CFOP = texto;
            else if (pai == QLatin1String("prod") &&
                     QStringList{"vProd", "vFrete", "vSeg", "vOutro", "vDesc"}.contains(nome))
                it.v[nome] = Centavos(texto);
            else if (icms && nome == QLatin1String("orig"))
                it.orig = texto;
            else if (icms && nome == QLatin1String("CST"))
                it.CST = texto;
            else if (icms && QStringList{"vBC", "vICMSST", "vFCPST"}.contains(nome))
                it.v[nome] = Centavos(texto);
            else if (caminho.contains(QLatin1String("IPI")) && nome == QLatin1String("vIPI"))
                it.v[nome] = Centavos(texto);
        }
    }
    // A document cut short also ends the loop, and shows only here as a reader error.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return d;
}

// The lines of one document in the file: its C100 and what follows it up to
// the next C100 or the end of the block.
QStringList LinhasDoDocumento(const QByteArray& arquivo, const DocumentoXml& d) {
    // The bars around the values make the comparison exact: number 501 does not match 5010.
    const QString inicio = QStringLiteral("|%1|%2|%3|").arg(d.serie, d.nNF, d.chave);
    QStringList r;
    for (const QString& l : Linhas(arquivo)) {
        if (l.startsWith(QLatin1String("|C100|")) || l.startsWith(QLatin1String("|C990|"))) {
            // Once the document was found, the next C100 or the C990 closes it. Before that, both
            // fall through to the comparison below, which only a C100 can pass.
            if (!r.isEmpty())
                break;
            const QStringList c = l.split(QLatin1Char('|'));
            // The split leaves an empty piece before the first bar, so index 1 is the register
            // code, 5 the model and 7 to 9 the series, number and key.
            if (l.startsWith(QLatin1String("|C100|")) && c.value(5) == d.mod &&
                QStringLiteral("|%1|%2|%3|").arg(c.value(7), c.value(8), c.value(9)) == inicio)
                r << l;
        } else if (!r.isEmpty()) {
            // Reached only after the C100 matched; a document not in the file gives an empty list.
            r << l;
        }
    }
    return r;
}

// Field n (1-based after the register code) of a line.
QString Campo(const QString& linha, int n) {
    // The split puts an empty piece at 0 and the register code at 1, so field n is at n + 1: field
    // 3 of "|0200|A|B|C|" is index 4, "C". A field past the end reads as empty.
    return linha.split(QLatin1Char('|')).value(n + 1);
}

// Writes cents as the file does: 61750 gives "617,50", 5 gives "0,05" and 0 gives "0,00". Meant
// for amounts that are not negative, as the sign would land in the cents.
QString TextoCentavos(qint64 c) {
    return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

// The month is imported anew for each test, because gtest builds a new fixture object for each; a
// test may therefore damage rows or conversions without restoring them for the next one.
class MesReal : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded messages are shared by the whole process, so those of an earlier test are
        // dropped before anything runs.
        ScriptedUI::current().reset();
        // The assertions in this helper return only from the helper itself, so after a failed
        // import the set-up still goes on.
        ImportaPastas(db.db(), PastaMes());
        for (auto it = kConversoes.cbegin(); it != kConversoes.cend(); ++it)
            Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)",
                    {it.key(), it.value()});
    }

    // Starts from the common options, which are for January 2024, and moves them to November 2023.
    // Block 1601 is off, as the set-up stores no institutions or launches.
    static TOpcoesGeracaoICMSIPI Mes() {
        TOpcoesGeracaoICMSIPI o = Opcoes();
        o.Inicio = QDate(2023, 11, 1);
        o.Final = QDate(2023, 11, 30);
        o.Bloco1601 = false;
        return o;
    }

    static QString Caminho(const TOpcoesGeracaoICMSIPI& o) {
        // The "001" is the LOJAQUORIX of Loja(); the name depends on the first day of the period,
        // so runs of the same month share one path.
        return TGeracaoICMSIPI::PastaSaida() + "/" + TGeracaoICMSIPI::NomeArquivo(o.Inicio, "001");
    }

    // The files of the output folder (a failed run leaves no partial file).
    static QStringList ArquivosSaida() {
        // Hidden entries are listed too, so a leftover temporary file with a leading dot would
        // also show.
        return QDir(TGeracaoICMSIPI::PastaSaida()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Runs the generation and returns what is on disk afterwards, whatever the result. After a
    // failed run that is the earlier file of the month, which callers compare with their copy; an
    // empty array means that no file could be opened.
    QByteArray Gera(const TOpcoesGeracaoICMSIPI& o, TResultadoGeracao esperado = TResultadoGeracao::Concluido) {
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, Loja()), esperado) << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(Caminho(o));
    }

    // The stored XML of the row of document `numero`, changed by `muda`.
    void MudaXml(const char* numero, const std::function<QVariant(const QString&)>& muda) {
        // Reads the text, passes it through `muda` and binds what comes back. The change returns a
        // QVariant so that a case can also store NULL.
        QSqlQuery q(db.db());
        ASSERT_TRUE(q.prepare("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?"));
        q.addBindValue(QString::fromLatin1(numero));
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        const QString xml = q.value(0).toString();
        // Releases the cursor before the same row is updated.
        q.finish();
        Executa(db.db(), "UPDATE sped_nfe_nfce_nfse_importada SET XML = ? WHERE Numero = ?",
                {muda(xml), QString::fromLatin1(numero)});
    }

    testsupport::FirebirdTestDb db;
    // Points the program folder to a temporary one and restores the earlier one when the test
    // ends, so the output folder holds only files of this test.
    PastaPrograma pasta;
    LogGeracao log;
};

// Recomputes from each fixture XML what block C must hold and compares it with the generated
// lines, all in whole cents, so no tolerance is needed.
TEST_F(MesReal, DocumentTotalsGroupsCodesAndParties) {
    const QByteArray f = Gera(Mes());
    ASSERT_FALSE(f.isEmpty());
    const QStringList todas = Linhas(f);
    // The closing register counts all the lines of the file, itself included.
    EXPECT_EQ(Linhas(f, "|9999|"), QStringList{QStringLiteral("|9999|%1|").arg(todas.size())});

    // Every authorised document: VL_DOC is vNF, its C190 add up to it, and each
    // group holds the operation's value and what a base reduction left out.
    for (const char* arquivo :
         {"entrada/e501.xml", "entrada/e502.xml", "saida/s7001.xml", "saida/s8002.xml", "saida/s9001.xml"}) {
        SCOPED_TRACE(arquivo);
        const DocumentoXml d = LeDocumento(QString::fromLatin1(arquivo));
        const QStringList linhas = LinhasDoDocumento(f, d);
        ASSERT_FALSE(linhas.isEmpty()) << Linhas(f, "|C100|").join('\n').toStdString();
        EXPECT_EQ(Campo(linhas[0], 11), TextoCentavos(d.total["vNF"])) << "VL_DOC";
        EXPECT_EQ(Campo(linhas[0], 17), TextoCentavos(d.total["vFrete"])) << "VL_FRT";
        EXPECT_EQ(Campo(linhas[0], 18), TextoCentavos(d.total["vSeg"])) << "VL_SEG";
        EXPECT_EQ(Campo(linhas[0], 19), TextoCentavos(d.total["vOutro"])) << "VL_OUT_DA";
        EXPECT_EQ(Campo(linhas[0], 5), "00") << "COD_SIT";

        // The store issued it, whichever folder it was imported from. This decides the CFOP, the
        // IND_EMIT and which party is the participant.
        const bool propria = d.emitente == nfeteste::kLoja;
        struct Grupo {
            qint64 opr = 0, redBC = 0;
        };
        QMap<QString, Grupo> esperados; // "CST|CFOP"
        qint64 somaItens = 0;
        for (const ItemXml& it : d.itens) {
            const QString cst = it.orig + it.CST;
            // Only a document received from a supplier has its CFOP converted: 5102 is expected as
            // 1102. A CFOP missing from the map gives an empty one, and the comparison of the
            // groups then fails.
            const QString cfop = propria || d.mod == "65" ? it.CFOP : kConversoes.value(it.CFOP);
            const qint64 acessorias = it.v["vProd"] + it.v["vFrete"] + it.v["vSeg"] + it.v["vOutro"];
            // With vProd 100,00, vDesc 10,00, vICMSST 5,00 and nothing else, the operation is
            // worth 95,00. Tax added on top counts; the ICMS inside the price is not added again.
            const qint64 opr = acessorias + it.v["vICMSST"] + it.v["vFCPST"] + it.v["vIPI"] - it.v["vDesc"];
            Grupo& g = esperados[cst + "|" + cfop];
            g.opr += opr;
            // CST 20 and 70 are the ones with a reduced base. What is left out is the value before
            // ST, FCP and IPI, less the base: 100,00 - 10,00 - 60,00 gives 30,00.
            if (it.CST == "20" || it.CST == "70")
                g.redBC += acessorias - it.v["vDesc"] - it.v["vBC"];
            somaItens += opr;
        }
        // Checks the fixture itself, so that a wrong figure in the XML is not taken for an error
        // of the generation.
        EXPECT_EQ(somaItens, d.total["vNF"]) << "the fixture's items add up to its total";

        QMap<QString, Grupo> noArquivo;
        qint64 somaC190 = 0;
        QStringList cstC170;
        for (const QString& l : linhas) {
            if (l.startsWith(QLatin1String("|C190|"))) {
                // Summed, not assigned: C190 is also split by rate (field 3), so one CST and CFOP
                // may take several lines.
                Grupo& g = noArquivo[Campo(l, 1) + "|" + Campo(l, 2)];
                g.opr += Centavos(Campo(l, 4));
                g.redBC += Centavos(Campo(l, 9));
                somaC190 += Centavos(Campo(l, 4));
                // a purchase's ICMS-ST is part of its cost: no entry of the month carries it
                if (!propria) {
                    // Fields 7 and 8 are the base and the value of the ICMS-ST; the ST itself is
                    // still inside VL_OPR, as the expected sum above has it.
                    EXPECT_EQ(Campo(l, 7) + "|" + Campo(l, 8), "0,00|0,00") << l.toStdString();
                }
            } else if (l.startsWith(QLatin1String("|C170|"))) {
                cstC170 << Campo(l, 9);
            }
        }
        EXPECT_EQ(somaC190, d.total["vNF"]) << "C190 VL_OPR add up to VL_DOC";
        // QMap returns its keys sorted, so the lists compare directly. It has to stop here on a
        // difference, since operator[] below would quietly add a missing group as zeros.
        ASSERT_EQ(noArquivo.keys(), esperados.keys());
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it) {
            EXPECT_EQ(noArquivo[it.key()].opr, it.value().opr) << "VL_OPR " << it.key().toStdString();
            EXPECT_EQ(noArquivo[it.key()].redBC, it.value().redBC) << "VL_RED_BC " << it.key().toStdString();
        }
        // Only received NF-e are checked item by item; the lists are compared in the order of the
        // XML, so a swapped item fails too.
        if (d.mod == "55" && !propria) {
            QStringList cstItens;
            for (const ItemXml& it : d.itens)
                cstItens << it.orig + it.CST;
            EXPECT_EQ(cstC170, cstItens) << "CST_ICMS of C170";
        }

        // Own issue, with the other party as participant; the store never is one.
        const QString parte = propria ? d.dest : d.emitente;
        EXPECT_EQ(Campo(linhas[0], 2), propria ? "0" : "1") << "IND_EMIT";
        // A consumer document names no participant, so the field must be empty and no 0150 is
        // looked for.
        EXPECT_EQ(Campo(linhas[0], 3), d.mod == "65" ? QString() : parte) << "COD_PART";
        if (d.mod == "55") {
            // Exactly one line, also when the party appears in several documents of the month.
            EXPECT_EQ(Linhas(f, "|0150|" + parte + "|").size(), 1) << "0150 of " << parte.toStdString();
        }
    }
    EXPECT_TRUE(Linhas(f, "|0150|" + nfeteste::kLoja + "|").isEmpty());
    // the entry the store issued is an entry of its own, with its own CFOP
    const DocumentoXml entradaPropria = LeDocumento("saida/s9001.xml");
    // IND_OPER 0 is an entry, although the document was imported from the folder of issued ones.
    EXPECT_EQ(Campo(LinhasDoDocumento(f, entradaPropria).value(0), 1), "0") << "IND_OPER";

    // Denied and cancelled NFC-e: the short C100 with their own situation.
    for (auto [arquivo, situacao] : {std::pair{"saida/s7002.xml", "04"}, std::pair{"saida/s8001.xml", "02"}}) {
        SCOPED_TRACE(arquivo);
        const DocumentoXml d = LeDocumento(QString::fromLatin1(arquivo));
        const QStringList linhas = LinhasDoDocumento(f, d);
        // One line means that neither C170 nor C190 follows the C100.
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(Campo(linhas[0], 5), QString::fromLatin1(situacao));
        EXPECT_EQ(Campo(linhas[0], 11), QString()); // no amounts
    }

    // Barcodes: an item "SEM GTIN" has none.
    EXPECT_EQ(Campo(Linhas(f, "|0200|100_C").value(0), 3), "7891234567895");
    EXPECT_EQ(Campo(Linhas(f, "|0200|101_C").value(0), 3), QString());
}

// Damages the stored XML of one entry in five ways. Each must stop the run in block C with a
// single message that names the document by what can still be known of it, and leave the earlier
// file alone.
TEST_F(MesReal, StoredRowWithoutReadableNFeStopsNamingTheDocument) {
    const QByteArray bom = Gera(Mes());
    ASSERT_FALSE(bom.isEmpty());
    const QString chave = LeDocumento("entrada/e501.xml").chave;
    // arg() fills both places marked %1, so the event carries the key of the real document but no
    // NF-e.
    const QString evento =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\"><evento><infEvento "
                       "Id=\"ID110111%1\"><chNFe>%1</chNFe><tpEvento>110111</tpEvento></infEvento></evento>"
                       "</procEventoNFe>")
            .arg(chave);
    struct Caso {
        const char* nome;
        std::function<QVariant(const QString&)> muda;
        QStringList partes; // the message holds each
    };
    // The comma is part of the text looked for, so "série 1," is not satisfied by series 10.
    const QString serie = QStringLiteral("série 1,");
    const QString semSerie = QStringLiteral("série não informada,");
    const QString semChave = QStringLiteral("chave não informada");
    // NULL and the empty text leave neither series nor key to report. The text cut before the
    // first item keeps both, the event gives only the key, and renaming the Id attribute must
    // still let the message name both.
    const Caso casos[] = {
        {"NULL", [](const QString&) { return QVariant(QMetaType::fromType<QString>()); }, {semSerie, semChave}},
        {"vazio", [](const QString&) { return QVariant(QString()); }, {semSerie, semChave}},
        {"cortado", [](const QString& x) { return QVariant(x.left(x.indexOf("<det "))); }, {serie, chave, "cortado"}},
        {"evento", [&](const QString&) { return QVariant(evento); }, {semSerie, chave, "não contém NF-e"}},
        {"sem Id",
         [](const QString& x) { return QVariant(QString(x).replace(" Id=\"NFe", " Ix=\"NFe")); },
         {serie, chave, "Não encontrei o atributo: Id"}},
    };
    QString original;
    // Stores the text back unchanged, just to keep a copy: each case then damages the original and
    // not the result of the case before.
    MudaXml("501", [&](const QString& x) {
        original = x;
        return QVariant(x);
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MudaXml("501", [&](const QString&) { return c.muda(original); });
        ScriptedUI::current().reset();
        // Cleared so that the last line checked below belongs to this run.
        log.linhas.clear();
        // Gera returns the file on disk, so this compares both the result and the bytes of the
        // earlier file.
        EXPECT_EQ(Gera(Mes(), TResultadoGeracao::ErroBlocoC), bom);
        EXPECT_EQ(ArquivosSaida(), QStringList{TGeracaoICMSIPI::NomeArquivo(Mes().Inicio, "001")});
        const QStringList textos = ScriptedUI::current().texts();
        // Has to stop here when there is no message, because textos[0] is read next.
        ASSERT_EQ(textos.size(), 1);
        for (const QString& p : QStringList{"modelo 55,", "número 501,"} + c.partes)
            EXPECT_TRUE(textos[0].contains(p)) << textos[0].toStdString() << " / " << p.toStdString();
        EXPECT_TRUE(ScriptedUI::current().openedFolders.isEmpty());
        EXPECT_TRUE(log.linhas.last().endsWith("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo"));
    }
}

// A row whose CfopEntrada is NULL must count as no conversion at all, with the same message as a
// missing row.
TEST_F(MesReal, ReceivedCfopWithoutConversionStopsBeforeAnyFile) {
    const DocumentoXml d = LeDocumento("entrada/e502.xml");
    struct Caso {
        const char* nome;
        const char* sql;
    };
    const Caso casos[] = {
        {"sem linha", "DELETE FROM sped_cfopconversao WHERE CfopSaida = '6403'"},
        {"CfopEntrada nulo", "UPDATE sped_cfopconversao SET CfopEntrada = NULL WHERE CfopSaida = '6403'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rebuilds the row first, since the case before deleted it or set it to NULL; without this
        // the good run just below would fail.
        Executa(db.db(), "DELETE FROM sped_cfopconversao WHERE CfopSaida = '6403'");
        Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES ('6403', '2403')");
        const QByteArray bom = Gera(Mes());
        ASSERT_FALSE(bom.isEmpty());
        Executa(db.db(), c.sql);
        ScriptedUI::current().reset();
        EXPECT_EQ(Gera(Mes(), TResultadoGeracao::ErroBlocoC), bom);
        EXPECT_EQ(ArquivosSaida().size(), 1);
        const QStringList textos = ScriptedUI::current().texts();
        ASSERT_EQ(textos.size(), 1);
        for (const QString& p : {QStringLiteral("CFOP 6403"), QStringLiteral("sped_cfopconversao"),
                                 QStringLiteral("número 502,"), QStringLiteral("série 1,"), d.chave})
            EXPECT_TRUE(textos[0].contains(p)) << textos[0].toStdString() << " / " << p.toStdString();
    }
}

// Each refused period must give its own message and the field at fault, and leave the file of
// November untouched.
TEST_F(MesReal, PeriodIsOneCalendarMonth) {
    const QByteArray bom = Gera(Mes());
    ASSERT_FALSE(bom.isEmpty());
    struct Caso {
        QDate inicio, fim;
        const char* mensagem;
        TCampoGeracao campo;
    };
    const char* depois = "A data inicial não pode ser posterior à data final!";
    const char* primeiro = "A data inicial deve ser o primeiro dia do mês!";
    const char* ultimo = "A data final deve ser o último dia do mês da data inicial (o arquivo é de um só mês)!";
    // The first case also ends outside the month of its start, so it fixes the order of the
    // checks: start after end is reported first. In the fourth, 31 December ends a month, but not
    // that of the start.
    const Caso casos[] = {
        {QDate(2023, 12, 1), QDate(2023, 11, 30), depois, TCampoGeracao::Inicio},
        {QDate(2023, 11, 2), QDate(2023, 11, 30), primeiro, TCampoGeracao::Inicio},
        {QDate(2023, 11, 1), QDate(2023, 11, 29), ultimo, TCampoGeracao::Final},
        {QDate(2023, 11, 1), QDate(2023, 12, 31), ultimo, TCampoGeracao::Final},
        {QDate(2023, 11, 1), QDate(2023, 11, 1), ultimo, TCampoGeracao::Final},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.inicio.toString(Qt::ISODate) + " " + c.fim.toString(Qt::ISODate)).toStdString());
        auto o = Mes();
        o.Inicio = c.inicio;
        o.Final = c.fim;
        ScriptedUI::current().reset();
        // Run directly and not through Gera, as the field at fault is read from this object
        // afterwards.
        TGeracaoICMSIPI g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, Loja()), TResultadoGeracao::CamposInvalidos);
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(g.Validacao().Campo, c.campo);
        // Reads the path of November, not the one of the refused options, whose first day may give
        // another name.
        EXPECT_EQ(LeArquivo(Caminho(Mes())), bom);
        EXPECT_EQ(ArquivosSaida().size(), 1);
    }
    // February of a leap year is a whole month
    auto o = Mes();
    o.Inicio = QDate(2024, 2, 1);
    o.Final = QDate(2024, 2, 29);
    // Calls only the check, so nothing is generated for a month without data.
    EXPECT_TRUE(TGeracaoICMSIPI::Valida_Campos(o, Loja()).Ok());
}

TEST_F(MesReal, MonthWithoutDocumentsSaysNoDataInC001) {
    auto o = Mes();
    // No document of the fixture month falls in December, so block C has nothing to write.
    o.Inicio = QDate(2023, 12, 1);
    o.Final = QDate(2023, 12, 31);
    const QByteArray f = Gera(o);
    ASSERT_FALSE(f.isEmpty());
    // The 1 in C001 says that the block has no data, and C990 counts two lines: the C001 and
    // itself.
    EXPECT_EQ(Linhas(f, "|C"), (QStringList{"|C001|1|", "|C990|2|"}));
    EXPECT_EQ(Linhas(f, "|9900|C001|"), QStringList{"|9900|C001|1|"});
    EXPECT_EQ(Linhas(f, "|9999|"), QStringList{QStringLiteral("|9999|%1|").arg(Linhas(f).size())});
}

TEST_F(MesReal, FailedRunAfterAGoodOneLeavesTheGoodFileAsItWas) {
    const QByteArray bom = Gera(Mes());
    ASSERT_FALSE(bom.isEmpty());
    struct Caso {
        const char* nome;
        // Receives the options, the store and the generator before the run, so a case can spoil
        // any of them.
        std::function<void(TOpcoesGeracaoICMSIPI&, icms_ipi::TLojaGeracaoICMSIPI&, TGeracaoICMSIPI&)> prepara;
        TResultadoGeracao resultado; // Concluido here: the run throws
        // Undoes what the case changed in the database; the other changes die with the local
        // objects.
        std::function<void()> desfaz;
    };
    const auto nada = [] {};
    // The cases fail at different points: on the layout, in the check of the fields, in block C,
    // while block E is written and on a town code that is not a number. Whatever the point, the
    // earlier file must survive.
    const Caso casos[] = {
        {"leiaute desconhecido", [](auto& o, auto&, auto&) { o.VersaoLeiaute = "021 - A partir de 01/01/2027"; },
         TResultadoGeracao::Concluido, nada},
        {"verificação", [](auto& o, auto&, auto&) { o.Finalidade.clear(); }, TResultadoGeracao::CamposInvalidos, nada},
        {"erro no bloco C",
         [&](auto&, auto&, auto&) {
             // The row is renamed and not deleted, so 5102 has no conversion during the run and
             // the reverse update brings the same row back.
             Executa(db.db(), "UPDATE sped_cfopconversao SET CfopSaida = '9999' WHERE CfopSaida = '5102'");
         },
         TResultadoGeracao::ErroBlocoC,
         [&] { Executa(db.db(), "UPDATE sped_cfopconversao SET CfopSaida = '5102' WHERE CfopSaida = '9999'"); }},
        {"erro de gravação",
         [](auto&, auto&, TGeracaoICMSIPI& g) {
             // Imitates a full disk: the exception comes out of the event called before the
             // closing line of block E is written.
             g.SPEDFiscal().EventsBloco_E()->SetOnBeforeWriteRegistroE990(
                 [](QString&) { throw platform::EFileError(QStringLiteral("disco cheio")); });
         },
         TResultadoGeracao::Concluido, nada},
        {"município inválido", [](auto&, auto& l, auto&) { l.COD_MUNICIPIO_COMPLETO = "17A"; },
         TResultadoGeracao::Concluido, nada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // New objects for each case, so a spoiled option or a throwing event does not reach the
        // next one.
        auto o = Mes();
        auto loja = Loja();
        TGeracaoICMSIPI g(db.db(), &log);
        c.prepara(o, loja, g);
        ScriptedUI::current().reset();
        if (c.resultado == TResultadoGeracao::Concluido)
            EXPECT_THROW(g.Executa(o, loja), platform::Exception);
        else
            EXPECT_EQ(g.Executa(o, loja), c.resultado);
        // Restored after the run, as the next case and the last good run need the conversion
        // again.
        c.desfaz();
        EXPECT_EQ(LeArquivo(Caminho(Mes())), bom);
        EXPECT_EQ(ArquivosSaida(), QStringList{TGeracaoICMSIPI::NomeArquivo(Mes().Inicio, "001")});
        EXPECT_TRUE(ScriptedUI::current().openedFolders.isEmpty());
    }
    // and the next good run writes the same file again
    EXPECT_EQ(Gera(Mes()), bom);
}

TEST_F(MesReal, ControlCharactersInTextsNeverBreakALine) {
    // Puts line ends, tabs and NUL characters into a supplier's name and a product's description,
    // as character references and, for one tab, as the character itself.
    MudaXml("501", [](const QString& x) {
        return QVariant(QString(x)
                            .replace("<xNome>Distribuidora Norte Ltda</xNome>",
                                     "<xNome>Distribuidora&#x0D;&#x0A;Norte\tLtda&#x0;&#x00;</xNome>")
                            .replace("<xProd>OLEO DE SOJA 900ML</xProd>",
                                     "<xProd>OLEO&#x00;DE&#x09;SOJA&#x0D;&#x0A;900ML</xProd>"));
    });
    const QByteArray f = Gera(Mes());
    ASSERT_FALSE(f.isEmpty());
    // Split on LF alone, so a stray line end inside a text would show as a piece without CR or
    // without its bars.
    const QByteArrayList linhas = f.split('\n');
    ASSERT_TRUE(linhas.last().isEmpty()); // the file ends with a line end
    // Stops before the last piece, which is the empty one after the final line end.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        ASSERT_TRUE(l.endsWith('\r')) << "linha " << i + 1;
        // The CR of the line end goes first, as it would fail the test for control characters
        // below.
        l.chop(1);
        // The cast matters: accented letters in Windows-1252 are above 0x7F and would be negative
        // where char is signed.
        for (char ch : l)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "linha " << i + 1 << ": " << l.toStdString();
        EXPECT_TRUE(l.startsWith('|') && l.endsWith('|')) << l.toStdString();
    }
    // The count leaves out the empty piece at the end.
    EXPECT_EQ(Linhas(f, "|9999|"), QStringList{QStringLiteral("|9999|%1|").arg(linhas.size() - 1)});
    // Each run of control characters becomes one space, so CR and LF together give a single one,
    // and those at the end of the name leave nothing.
    EXPECT_EQ(Campo(Linhas(f, "|0150|33000167000101|").value(0), 2), "Distribuidora Norte Ltda");
    EXPECT_EQ(Campo(Linhas(f, "|C170|1|100_C").value(0), 3), "OLEO DE SOJA 900ML");
}

} // namespace
