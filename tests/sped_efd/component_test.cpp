/*
 * Drives the whole component through set-up, generation, failure and cancelling, and reads back
 * the file it leaves. A generation starts with IniciaGeracao, goes through the block writers and
 * ends with WriteBloco_9, while SaveFileTXT does all of it in one call. Lines go to a temporary
 * file first, and the final name is touched at the end, so a failure leaves the earlier file
 * alone. The tests also check that failing or cancelling empties the record trees and ends the
 * generation, so the component can be used again.
 */
#include "sped/efd/spedfiscal.h"
#include "testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

using namespace efd;
using platform::EncodeDate;

namespace {

// Returns the text of the exception, or "<nada>" when nothing was raised, so a missing exception
// shows up as a plain mismatch. It catches the base class; where the exact class matters it is
// tested apart.
QString MensagemDe(const std::function<void()>& AChamada) {
    try {
        AChamada();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// A component ready to generate one month into its own folder. The folder is declared first and so
// destroyed last, after the component that writes into it.
struct Gerador {
    QTemporaryDir pasta;
    TSPEDFiscal sped;

    explicit Gerador(int AAno = 2023, int AMes = 1) {
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("SPED.txt"));
        const QDate ini(AAno, AMes, 1);
        sped.SetDT_INI(platform::DateTimeFromQDate(ini));
        sped.SetDT_FIN(platform::DateTimeFromQDate(ini.addMonths(1).addDays(-1)));
    }
    QString Final() const { return pasta.filePath(QStringLiteral("SPED.txt")); }
    QList<QString> Linhas() const { return efdtest::Linhas(efdtest::LerArquivo(Final())); }
    // Fills block 0 with data so the trees are not empty.
    void Preenche() {
        sped.Bloco_0()->Registro0001New()->IND_MOV = TIndMov::imComDados;
        for (const char* c : {"A", "B", "C"})
            sped.Bloco_0()->Registro0200New()->COD_ITEM = QString::fromLatin1(c);
        // The 0220 goes under "C", the last item added.
        sped.Bloco_0()->Registro0220New();
    }
    // Preenche adds items and sets the opener to "with data", so after it this can be true only if
    // the trees were cleared.
    bool ArvoresVazias() const {
        return sped.Bloco_0()->Registro0001()->Registro0200.Count() == 0 &&
               sped.Bloco_0()->Registro0001()->IND_MOV == TIndMov::imSemDados &&
               sped.Bloco_9()->Registro9900()->Count() == 0;
    }
};

// 9990 counts block 9 and 9999 the whole file.
void ConfereTotais(const QList<QString>& ALinhas) {
    // The checks below index the last two lines, so a shorter file has to stop here. The assertion
    // leaves this helper, not the test that called it.
    ASSERT_GE(ALinhas.size(), 2);
    int bloco9 = 0;
    // The prefix takes in 9990 and 9999 themselves, as both totals include their own lines.
    for (const QString& l : ALinhas)
        if (l.startsWith(QLatin1String("|9")))
            ++bloco9;
    EXPECT_EQ(ALinhas.at(ALinhas.size() - 2), QStringLiteral("|9990|%1|").arg(bloco9));
    EXPECT_EQ(ALinhas.last(), QStringLiteral("|9999|%1|").arg(ALinhas.size()));
}

} // namespace

TEST(Componente, Defaults) {
    TSPEDFiscal s;
    EXPECT_EQ(s.Delimitador(), "|");
    EXPECT_TRUE(s.ReplaceDelimitador());
    EXPECT_TRUE(s.TrimString());
    EXPECT_EQ(s.CurMascara(), "#0.00");
    EXPECT_EQ(s.LinhasBuffer(), 1000);
    EXPECT_TRUE(s.Path().endsWith('/'));
    EXPECT_TRUE(s.Bloco_C()->ReplaceDelimitador());
    // Block E works on the component's own block 0, not on a copy.
    EXPECT_EQ(s.Bloco_E()->Bloco_0(), s.Bloco_0());
}

TEST(Componente, SettersCheckAndSpread) {
    TSPEDFiscal s;
    s.SetPath("/tmp/a");
    EXPECT_EQ(s.Path(), "/tmp/a/");
    s.SetArquivo("/tmp/b/arq.txt");
    EXPECT_EQ(s.Arquivo(), "arq.txt");
    EXPECT_EQ(s.Path(), "/tmp/b/");
    // The setter compares the new text with the stored bare name. "/tmp/b/arq.txt" differs from
    // "arq.txt", so the path is split and moves to /tmp/b/ again; "arq.txt" alone is equal and
    // leaves /tmp/c/ in place.
    s.SetPath("/tmp/c");
    s.SetArquivo("/tmp/b/arq.txt"); // a different text ...
    EXPECT_EQ(s.Path(), "/tmp/b/");
    s.SetPath("/tmp/c");
    s.SetArquivo("arq.txt"); // ... but the same name changes nothing
    EXPECT_EQ(s.Path(), "/tmp/c/");

    EXPECT_EQ(MensagemDe([&] { s.SetPath(""); }), "Campo não pode ser vazio!");
    EXPECT_EQ(MensagemDe([&] { s.SetDelimitador(""); }), "Campo não pode ser vazio!");
    EXPECT_EQ(MensagemDe([&] { s.SetCurMascara(""); }), "Campo não pode ser vazio! Para deixar sem mascara digite #");
    EXPECT_THROW(s.SetPath(""), ESPEDFiscalException);

    // One call on the component reaches the 0000 record and the blocks, so the date need not be
    // set on each of them.
    s.SetDT_INI(EncodeDate(2023, 1, 1));
    EXPECT_EQ(s.Bloco_0()->Registro0000()->DT_INI, EncodeDate(2023, 1, 1));
    EXPECT_EQ(s.Bloco_H()->DT_INI(), EncodeDate(2023, 1, 1));
    s.SetTrimString(false);
    EXPECT_FALSE(s.Bloco_9()->TrimString());
}

TEST(Componente, SaveFailsWithoutDatesOrFileAndEmptiesTheTrees) {
    struct Caso {
        std::function<void(Gerador&)> estraga;
        const char* mensagem;
    };
    // Each case spoils one precondition of a filled component: zero stands for no date, and a
    // blank name counts as none.
    const Caso casos[] = {
        {[](Gerador& g) { g.sped.SetDT_INI(0); }, "Informe a data inicial das informações contidas no arquivo!"},
        {[](Gerador& g) { g.sped.SetDT_FIN(0); }, "Informe a data final das informações contidas no arquivo!"},
        {[](Gerador& g) { g.sped.SetArquivo(" "); }, "Caminho ou nome do arquivo não informado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Gerador g;
        g.Preenche();
        c.estraga(g);
        try {
            g.sped.SaveFileTXT();
            ADD_FAILURE() << "no exception";
        } catch (const ESPEDFiscalException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        // The trees are emptied even though the failure comes before any line is written, so a
        // caller must fill them again before retrying.
        EXPECT_TRUE(g.ArvoresVazias());
        EXPECT_FALSE(g.sped.Iniciado());
        EXPECT_TRUE(QDir(g.pasta.path()).isEmpty());
    }
}

TEST(Componente, UnwritableFolderLeavesNoFile) {
    Gerador g;
    g.Preenche();
    // SetPath accepts a folder that does not exist and does not create it; the failure comes when
    // saving.
    const QString pasta = g.pasta.filePath("nao_existe");
    g.sped.SetPath(pasta);
    EXPECT_THROW(g.sped.SaveFileTXT(), platform::Exception);
    EXPECT_FALSE(QFile::exists(pasta + "/SPED.txt"));
    EXPECT_TRUE(g.ArvoresVazias());
    EXPECT_FALSE(g.sped.Iniciado());
}

TEST(Componente, FailurePartWayLeavesTheOldFileAsItWas) {
    Gerador g;
    g.Preenche();
    g.sped.SaveFileTXT();
    const QByteArray anterior = efdtest::LerArquivo(g.Final());
    ASSERT_FALSE(anterior.isEmpty());
    g.sped.SetLinhasBuffer(1); // every line reaches the disk at once
    // The first save emptied the trees, so they are filled again for the one that is to fail.
    g.Preenche();
    // E990 closes block E, so the lines of earlier blocks are already on disk when the hook raises
    // its exception.
    g.sped.EventsBloco_E()->SetOnBeforeWriteRegistroE990([](QString&) { throw platform::Exception("falha no E990"); });
    EXPECT_EQ(MensagemDe([&] { g.sped.SaveFileTXT(); }), "falha no E990");
    EXPECT_EQ(efdtest::LerArquivo(g.Final()), anterior);
    EXPECT_FALSE(QFile::exists(g.sped.ArquivoTemporario()));
    // The single file left is the one from the first save; the temporary one is gone.
    EXPECT_EQ(QDir(g.pasta.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(g.ArvoresVazias());
    EXPECT_FALSE(g.sped.Iniciado());
}

TEST(Componente, CancelEmptiesTheTreesAndDropsThePartialFile) {
    Gerador g;
    g.Preenche();
    g.sped.IniciaGeracao();
    g.sped.WriteBloco_0();
    // Makes sure there is a partial file to drop; otherwise the check after cancelling would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(g.sped.ArquivoTemporario()));
    g.sped.CancelaGeracao();
    EXPECT_FALSE(QFile::exists(g.sped.ArquivoTemporario()));
    EXPECT_TRUE(g.ArvoresVazias());
    EXPECT_FALSE(g.sped.Iniciado());
}

TEST(Componente, WriteBloco9AloneWritesEveryBlockAndBloco0NeedsAStart) {
    Gerador g;
    EXPECT_EQ(MensagemDe([&] { g.sped.WriteBloco_0(); }), "Métodos \"IniciaGeracao\" não foi executado");
    g.sped.IniciaGeracao();
    // WriteBloco_9 first writes the blocks that were not written yet, then closes the file under
    // its final name, which is why it can be read straight away.
    g.sped.WriteBloco_9();
    const QList<QString> linhas = g.Linhas();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first().left(6), "|0000|");
    EXPECT_TRUE(linhas.contains("|B001|1|"));
    EXPECT_TRUE(linhas.contains("|K990|2|"));
    ConfereTotais(linhas);
}

TEST(Componente, StartChecksReachOnError) {
    Gerador g;
    QStringList mensagens;
    g.sped.SetOnError([&](const QString& m) { mensagens.append(m); });
    // Both dates fall one day inside the month. Each is reported, but the file is still written,
    // with correct totals.
    g.sped.SetDT_INI(EncodeDate(2023, 1, 2));
    g.sped.SetDT_FIN(EncodeDate(2023, 1, 30));
    g.sped.SaveFileTXT();
    EXPECT_TRUE(
        mensagens.contains("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"));
    EXPECT_TRUE(mensagens.contains("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"));
    ConfereTotais(g.Linhas());
}

TEST(Componente, SecondSaveFromEmptiedTreesAndRegister0002From2020) {
    Gerador g(2020, 1);
    g.Preenche();
    g.sped.SaveFileTXT();
    // The component keeps its dates after a save, so this second one passes the date checks
    // although the new 0000 record has none.
    g.sped.SaveFileTXT();
    const QList<QString> linhas = g.Linhas();
    EXPECT_EQ(linhas.at(0), "|0000|001|0||||||||0000000|||A|0|"); // a new 0000 has no dates
    EXPECT_EQ(linhas.at(1), "|0001|1|");
    // The opener says "no data", yet 0002 is still written because the period starts in 2020. The
    // four lines are 0000, 0001, 0002 and 0990.
    EXPECT_EQ(linhas.at(2), "|0002||");
    EXPECT_TRUE(linhas.contains("|9900|0002|1|"));
    EXPECT_EQ(linhas.at(3), "|0990|4|");
    ConfereTotais(linhas);
}

TEST(Componente, HookLinesAreCountedAndEmptiedLinesAreNot) {
    Gerador g;
    g.Preenche();
    // The second 0200 is emptied by its hook; 0600 gets a line before and after.
    int n = 0;
    // The hook runs once per 0200 line, in writing order, so the second call is for item "B". Its
    // emptied line is left out of the file, of the 9900 count (2 of 3 items) and of 0990.
    g.sped.EventsBloco_0()->SetOnWriteRegistro0200([&](QString& l) {
        if (++n == 2)
            l.clear();
    });
    g.sped.EventsBloco_0()->SetOnBeforeWriteRegistro0600([](QString& l) { l = "|ANTES"; });
    g.sped.EventsBloco_0()->SetOnAfterWriteRegistro0600([](QString& l) { l = "|DEPOIS"; });
    // A hook set through the events object is the block's own hook, and can be read from either
    // side.
    EXPECT_TRUE(static_cast<bool>(g.sped.Bloco_0()->OnWriteRegistro0200));
    EXPECT_TRUE(static_cast<bool>(g.sped.EventsBloco_0()->OnAfterWriteRegistro0600()));
    g.sped.SaveFileTXT();
    const QList<QString> linhas = g.Linhas();
    EXPECT_EQ(linhas.count("|ANTES|"), 1);
    // No 0600 record was added, so the two hooks fire with nothing between them and their lines
    // are neighbours.
    EXPECT_EQ(linhas.indexOf("|DEPOIS|"), linhas.indexOf("|ANTES|") + 1);
    EXPECT_FALSE(linhas.contains("|0200|B||||||||||||"));
    EXPECT_TRUE(linhas.contains("|9900|0200|2|"));
    // 0000, 0001, 0002 (industrial from 2020), 0005, 0100, two 0200, 0220, two hook lines and 0990.
    EXPECT_TRUE(linhas.contains("|0990|11|")) << linhas.join("\n").toStdString();
    ConfereTotais(linhas);
}

TEST(Componente, BlockCInSeveralPassesHasOneOpener) {
    // Each pass writes the documents added since the previous one.
    Gerador g;
    g.sped.Bloco_C()->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    g.sped.Bloco_C()->RegistroC100New()->NUM_DOC = QStringLiteral("1");
    g.sped.IniciaGeracao();
    // False leaves the block open: no C990 is written and Gravado stays false, so more documents
    // can follow. WriteBloco_9 closes it later.
    g.sped.WriteBloco_C(false);
    EXPECT_FALSE(g.sped.Bloco_C()->Gravado());
    g.sped.Bloco_C()->RegistroC100New()->NUM_DOC = QStringLiteral("2");
    g.sped.WriteBloco_C(false);
    g.sped.WriteBloco_9();
    const QList<QString> linhas = g.Linhas();
    EXPECT_EQ(linhas.count("|C001|0|"), 1);
    // One opener, two C100 and C990 itself make 4, however many passes wrote them.
    EXPECT_TRUE(linhas.contains("|C990|4|"));
    EXPECT_TRUE(linhas.contains("|9900|C100|2|"));
    ConfereTotais(linhas);
    g.sped.CancelaGeracao();
}

TEST(Componente, LineTotalBeyondIntegerRaises) {
    Gerador g;
    g.sped.IniciaGeracao();
    g.sped.WriteBloco_1();
    // Set after block 1 was written, so that the count holds until WriteBloco_9 adds up the
    // blocks. Adding any other line to INT_MAX has to raise instead of wrapping to a negative
    // total.
    g.sped.Bloco_1()->QtdLinhas() = INT_MAX;
    EXPECT_THROW(g.sped.WriteBloco_9(), platform::EOverflow);
    g.sped.CancelaGeracao();
    // Neither the temporary nor the final file remains.
    EXPECT_TRUE(QDir(g.pasta.path()).isEmpty());
}
