// The component: defaults and setters, the block chain, blocks written in
// several calls, and what a failed save leaves behind.

#include "contrib_support_test.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <functional>

using namespace contrib;
using contribtest::Arquivo;
using contribtest::MensagemDe;
using platform::EncodeDate;

namespace {

// Content no save would produce, so finding it again at the final path proves that the earlier
// file was not touched.
const QByteArray ConteudoAntigo = "|0000|arquivo anterior|\r\n";

// The file is closed when f goes out of scope, so the bytes are on disk before the test saves. A
// failed ASSERT here only leaves this helper; the calling test goes on.
void GravaAntigo(const QString& ANome) {
    QFile f(ANome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ConteudoAntigo);
}

// Samples the trees instead of walking them: the lists and indicators that these tests fill, the
// 9900 entries and the line counter of block 0. After any save, good or failed, all of them must
// be back at their initial values.
bool ArvoresVazias(const TSPEDPisCofins& ASped) {
    return ASped.Bloco_0()->Registro0001()->Registro0140.Count() == 0 &&
           ASped.Bloco_0()->Registro0001()->Registro0100.Count() == 0 &&
           ASped.Bloco_1()->Registro1001()->Registro1900.Count() == 0 &&
           ASped.Bloco_1()->Registro1001()->IND_MOV == TIndMov::imSemDados &&
           ASped.Bloco_P()->RegistroP001()->IND_MOV == TIndMov::imSemDados &&
           ASped.Bloco_9()->Registro9900()->Count() == 0 && ASped.Bloco_0()->Registro0990()->QTD_LIN_0 == 0;
}

// Puts something in block 0 and in block 1, so that ArvoresVazias has something to find if a save
// doesn't clear up.
void Preenche(TSPEDPisCofins& ASped) {
    TBloco_0* b = ASped.Bloco_0();
    b->Registro0100New()->NOME = QStringLiteral("CONTADOR");
    b->Registro0140New()->COD_EST = QStringLiteral("E1");
    // The 0200 hangs on the 0140 built just before it.
    b->Registro0200New()->COD_ITEM = QStringLiteral("I1");
    ASped.Bloco_1()->Registro1001New()->IND_MOV = TIndMov::imComDados;
    ASped.Bloco_1()->Registro1900New()->CFOP = 5102;
}

} // namespace

// Options are read both from the component and from some of its blocks, since each block answers
// for its own copy or view of them.
TEST(ContribComponente, PadroesAoCriar) {
    TSPEDPisCofins s;
    EXPECT_TRUE(s.Path().endsWith('/'));
    EXPECT_EQ(s.Arquivo(), "");
    EXPECT_EQ(s.LinhasBuffer(), 1000);
    EXPECT_EQ(s.Delimitador(), "|");
    EXPECT_TRUE(s.ReplaceDelimitador());
    EXPECT_TRUE(s.TrimString());
    EXPECT_EQ(s.CurMascara(), "#0.00");
    EXPECT_EQ(s.DT_INI(), 0);
    EXPECT_EQ(s.DT_FIN(), 0);
    EXPECT_FALSE(s.Iniciado());
    EXPECT_TRUE(s.Bloco_C()->ReplaceDelimitador());
    EXPECT_EQ(s.Bloco_9()->CurMascara(), "#0.00");
    // These eight blocks start without data. Blocks 0 and 9, checked after the loop, start with
    // data.
    for (TOpenBlocos* a :
         {s.Bloco_A()->Abertura(), s.Bloco_C()->Abertura(), s.Bloco_D()->Abertura(), s.Bloco_F()->Abertura(),
          s.Bloco_I()->Abertura(), s.Bloco_M()->Abertura(), s.Bloco_P()->Abertura(), s.Bloco_1()->Abertura()})
        EXPECT_EQ(a->IND_MOV, TIndMov::imSemDados);
    EXPECT_EQ(s.Bloco_0()->Registro0001()->IND_MOV, TIndMov::imComDados);
    EXPECT_EQ(s.Bloco_9()->Registro9001()->IND_MOV, TIndMov::imComDados);
    // Block M looks things up in the component's block 0, such as the legal nature, so it must
    // point to that same object. Block 0 points to itself.
    EXPECT_EQ(s.Bloco_M()->Bloco_0(), s.Bloco_0());
    EXPECT_EQ(s.Bloco_0()->Bloco_0(), s.Bloco_0());
}

TEST(ContribComponente, SettersEPeriodoEspalhados) {
    TSPEDPisCofins s;
    // The spaces around the path go away and a closing slash is added, so a file name can be
    // appended directly.
    s.SetPath(" /tmp/a ");
    EXPECT_EQ(s.Path(), "/tmp/a/");
    s.SetPath("");
    EXPECT_EQ(s.Path(), ""); // empty stays empty
    // A name with a directory is split in two, and the directory replaces the path set earlier.
    s.SetArquivo("/tmp/b/efd.txt");
    EXPECT_EQ(s.Arquivo(), "efd.txt");
    EXPECT_EQ(s.Path(), "/tmp/b/");
    s.SetPath("/tmp/c");
    s.SetArquivo("efd.txt"); // the same name changes nothing
    EXPECT_EQ(s.Path(), "/tmp/c/");

    s.SetDelimitador(""); // no value is rejected
    // Read from a block and not from the component, to show that the setter reaches the blocks.
    EXPECT_EQ(s.Bloco_A()->Delimitador(), "");
    s.SetDelimitador("|");
    s.SetTrimString(false);
    EXPECT_FALSE(s.Bloco_1()->TrimString());
    s.SetCurMascara("#0.000");
    EXPECT_EQ(s.Bloco_P()->CurMascara(), "#0.000");
    s.SetDT_INI(EncodeDate(2024, 3, 1));
    s.SetDT_FIN(EncodeDate(2024, 3, 31));
    // The period is needed in two places: in record 0000, which writes it, and in each block.
    EXPECT_EQ(s.Bloco_0()->Registro0000()->DT_INI, EncodeDate(2024, 3, 1));
    EXPECT_EQ(s.Bloco_0()->Registro0000()->DT_FIN, EncodeDate(2024, 3, 31));
    EXPECT_EQ(s.Bloco_I()->DT_INI(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(s.Bloco_9()->DT_FIN(), EncodeDate(2024, 3, 31));
    // Any callback will do; only its arrival at a block is checked.
    s.SetOnError([](const QString&) {});
    EXPECT_TRUE(static_cast<bool>(s.Bloco_D()->OnError()));
}

// The period runs from the 2nd of a month to the 27th of February 2099, so it neither starts nor
// ends with a month and lies far ahead. The save must go through without an initial check being
// reported.
TEST(ContribComponente, ChecagensIniciaisSaoSilenciosas) {
    Arquivo a;
    QStringList mensagens;
    a.sped.SetOnError([&](const QString& m) { mensagens.append(m); });
    a.sped.SetDT_INI(EncodeDate(2024, 3, 2));
    a.sped.SetDT_FIN(EncodeDate(2099, 2, 27));
    a.sped.SaveFileTXT();
    // Other findings may arrive; only those with this prefix are ruled out.
    for (const QString& m : mensagens)
        EXPECT_FALSE(m.startsWith("CHECAGEM INICIAL")) << m.toStdString();
    spedtest::ConfereBloco9(a.Bytes());
}

TEST(ContribComponente, DelimitadorNoValorNaoDivideOCampo) {
    Arquivo a;
    a.sped.Bloco_0()->Registro0000New()->NOME = QStringLiteral("LOJA | MODELO");
    const QList<QString> linhas = spedtest::Linhas(a.Grava());
    // The bar is removed and the spaces on both sides of it stay, hence the two spaces in a row.
    EXPECT_TRUE(linhas.first().contains("|LOJA  MODELO|")) << linhas.first().toStdString();
}

TEST(ContribComponente, Bloco9SozinhoEscreveACadeiaEBloco0PedeInicio) {
    Arquivo a;
    // The writers need a generation that has been started; calling one before IniciaGeracao raises
    // this error.
    EXPECT_EQ(MensagemDe([&] { a.sped.WriteBloco_0(); }), "Métodos \"IniciaGeracao\" não foi executado");
    a.sped.IniciaGeracao();
    // Block 9 comes last, so asking for it writes the blocks before it that have not been written
    // yet.
    a.sped.WriteBloco_9();
    const QList<QString> linhas = a.Linhas();
    EXPECT_EQ(linhas.first().left(10), "|0000|006|");
    EXPECT_TRUE(linhas.contains("|P001|1|"));
    EXPECT_FALSE(linhas.contains("|I001|1|"));
    spedtest::ConfereBloco9(a.Bytes());
    // SaveFileTXT was not used, so the test clears the records itself.
    a.sped.LimpaRegistros();
}

TEST(ContribComponente, BlocoAEmDuasChamadas) {
    Arquivo a;
    a.sped.Bloco_A()->RegistroA001New()->IND_MOV = TIndMov::imComDados;
    a.sped.IniciaGeracao();
    // With false the block stays open for more records. No one has called WriteBloco_0, so this
    // call also brings block 0 into the file.
    a.sped.WriteBloco_A(false);
    EXPECT_FALSE(a.sped.Bloco_A()->Gravado());
    // Only the counter is set, no A010 line is written. That is why 9900 shows 2 for A010 while
    // A990 counts just A001 and itself.
    a.sped.Bloco_A()->RegistroA010Count = 2; // records written by the first call
    a.sped.WriteBloco_A(false);
    a.sped.WriteBloco_A(true);
    EXPECT_TRUE(a.sped.Bloco_A()->Gravado());
    a.sped.WriteBloco_A(true); // written: nothing more
    a.sped.WriteBloco_9();
    const QList<QString> linhas = a.Linhas();
    EXPECT_EQ(linhas.count("|A001|0|"), 1);
    EXPECT_EQ(linhas.count("|A990|2|"), 1);
    EXPECT_EQ(linhas.count("|9900|A001|1|"), 1);
    EXPECT_EQ(linhas.count("|9900|A010|2|"), 1);
    // The entry for A010 must sit right after that of A001, even though its count only became
    // known after the first call.
    EXPECT_EQ(linhas.indexOf("|9900|A010|2|"), linhas.indexOf("|9900|A001|1|") + 1);
    // 0990 closes block 0, so A001 and A990 right behind it show that the repeated calls added no
    // lines in between.
    EXPECT_EQ(linhas.at(linhas.indexOf("|0990|4|") + 1), "|A001|0|");
    EXPECT_EQ(linhas.at(linhas.indexOf("|0990|4|") + 2), "|A990|2|");
    a.sped.LimpaRegistros();
}

TEST(ContribComponente, BlocoPSoUmaVezESemDadosSem0145) {
    Arquivo a;
    a.sped.IniciaGeracao();
    a.sped.WriteBloco_P();
    // The second call must find the block already written and add nothing; the counts of 1 below
    // depend on it.
    a.sped.WriteBloco_P();
    a.sped.WriteBloco_9();
    const QList<QString> linhas = a.Linhas();
    EXPECT_EQ(linhas.count("|P001|1|"), 1);
    EXPECT_EQ(linhas.count("|P990|2|"), 1);
    a.sped.LimpaRegistros();

    // With data and a 0145 written: block P is written with its data.
    Arquivo b;
    b.sped.Bloco_0()->Registro0140New();
    b.sped.Bloco_0()->Registro0145New()->COD_INC_TRIB = QStringLiteral("1");
    b.sped.Bloco_P()->RegistroP001New()->IND_MOV = TIndMov::imComDados;
    const QList<QString> comDados = spedtest::Linhas(b.Grava());
    EXPECT_TRUE(comDados.contains("|P001|0|"));
    EXPECT_TRUE(comDados.contains("|9900|P001|1|"));
}

TEST(ContribComponente, BlocoPComDadosSem0145Levanta) {
    Arquivo a;
    // The earlier file is put in place before the save, so the test can see whether a failure
    // damages it.
    GravaAntigo(a.Final());
    a.sped.Bloco_0()->Registro0140New()->COD_EST = QStringLiteral("E1"); // its 0145 stays empty
    a.sped.Bloco_P()->RegistroP001New()->IND_MOV = TIndMov::imComDados;
    EXPECT_EQ(MensagemDe([&] { a.sped.SaveFileTXT(); }),
              "O bloco P possui registros, mas nenhum registro 0145 foi gerado no bloco 0.");
    EXPECT_EQ(a.Bytes(), ConteudoAntigo);
    // The failure comes after the generation has started, so the temporary file has to be removed
    // and the component reset.
    EXPECT_FALSE(QFile::exists(a.sped.ArquivoTemporario()));
    EXPECT_TRUE(ArvoresVazias(a.sped));
    EXPECT_FALSE(a.sped.Iniciado());
}

TEST(ContribComponente, DatasOuNomeAusentesLevantamEMantemOArquivoAntigo) {
    // estraga spoils one setting of a component that is otherwise ready to save, so each message
    // can only come from that setting.
    struct Caso {
        std::function<void(Arquivo&)> estraga;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[](Arquivo& a) { a.sped.SetDT_INI(0); }, "Informe a data inicial das informações contidas no arquivo!"},
        {[](Arquivo& a) { a.sped.SetDT_FIN(0); }, "Informe a data final das informações contidas no arquivo!"},
        {[](Arquivo& a) { a.sped.SetArquivo(" "); }, "Caminho ou nome do arquivo não informado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Arquivo a;
        GravaAntigo(a.Final());
        Preenche(a.sped);
        // Runs after Preenche, so there are records in the trees and the check that they are
        // emptied means something.
        c.estraga(a);
        try {
            a.sped.SaveFileTXT();
            ADD_FAILURE() << "no exception";
        } catch (const sped::ESPEDException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(a.Bytes(), ConteudoAntigo);
        // Just the earlier file: no temporary file is left next to it.
        EXPECT_EQ(QDir(a.pasta.path()).entryList(QDir::Files), QStringList({"EFD.txt"}));
        EXPECT_TRUE(ArvoresVazias(a.sped));
        EXPECT_FALSE(a.sped.Iniciado());
    }
}

TEST(ContribComponente, EscritorQueFalhaNoMeioMantemOArquivoAntigo) {
    Arquivo a;
    GravaAntigo(a.Final());
    a.sped.SetLinhasBuffer(1); // every line reaches the temporary file at once
    Preenche(a.sped);
    // A second 0200 whose rate is not a number. The save gets as far as this record and stops in
    // the middle of block 0, with lines already in the temporary file.
    a.sped.Bloco_0()->Registro0200New()->ALIQ_ICMS = QStringLiteral("dezoito");
    EXPECT_EQ(MensagemDe([&] { a.sped.SaveFileTXT(); }), "Parâmetro \"Value\" não possui um valor numérico.");
    EXPECT_EQ(a.Bytes(), ConteudoAntigo);
    EXPECT_EQ(QDir(a.pasta.path()).entryList(QDir::Files), QStringList({"EFD.txt"}));
    EXPECT_TRUE(ArvoresVazias(a.sped));
    EXPECT_FALSE(a.sped.Iniciado());

    // The next save from fresh trees replaces the old file.
    a.sped.SaveFileTXT();
    EXPECT_NE(a.Bytes(), ConteudoAntigo);
    spedtest::ConfereBloco9(a.Bytes());
    EXPECT_FALSE(QFile::exists(a.sped.ArquivoTemporario()));
}

TEST(ContribComponente, SegundoArquivoTemOPeriodo) {
    Arquivo a;
    Preenche(a.sped);
    a.sped.SaveFileTXT();
    // A good save empties the trees as well, so nothing from the first file may show up in the
    // second.
    EXPECT_TRUE(ArvoresVazias(a.sped));
    a.sped.SaveFileTXT();
    const QList<QString> linhas = a.Linhas();
    // A fresh 0000 (first members) with the component's period; 0001 keeps data; 0110 its defaults.
    EXPECT_EQ(linhas.at(0), "|0000|001|0|0||01032024|31032024||||0000000||00|0|");
    EXPECT_EQ(linhas.at(1), "|0001|0|");
    EXPECT_EQ(linhas.at(2), "|0110|1|1|1|");
    EXPECT_EQ(linhas.at(3), "|0990|4|");
    // Preenche had set block 1 to "with data"; in the second file it is back to "no data".
    EXPECT_TRUE(linhas.contains("|1001|1|"));
    spedtest::ConfereBloco9(a.Bytes());
}

TEST(ContribComponente, TotalAlemDoInteiroLevanta) {
    Arquivo a;
    GravaAntigo(a.Final());
    a.sped.IniciaGeracao();
    a.sped.WriteBloco_1();
    // QtdLinhas gives access to the block's own counter. With INT_MAX in it, adding the lines of
    // any other block goes past the range of an int, and the total must raise instead of wrapping
    // around.
    a.sped.Bloco_1()->QtdLinhas() = INT_MAX;
    EXPECT_THROW(a.sped.WriteBloco_9(), platform::EOverflow);
    // The final path still holds the earlier content, because the generation never got to its end.
    EXPECT_EQ(a.Bytes(), ConteudoAntigo);
    a.sped.LimpaRegistros();
}
