// The code tables of the NFS-e model under the one code-table rule, and the
// conversions of other shapes: providers, service items, document names,
// events, countries and the text extraction of an element.

#include "nfse/nfse_conversao.h"
#include "nfse/nfse_conversao_nacional.h"
#include "platform/datetime.h"
#include "platform/enumerado.h"
#include "platform/programfolder.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace nfse;

namespace {

// One code table seen from the test: the code each member writes, by
// ordinal ("" for a member without a code), and the member a miss reads.
struct Tabela {
    // Used only in failure messages, to tell which table broke.
    const char* nome;
    // The position in the list is the ordinal given to escrever and expected from ler, so the
    // order must follow the enum's declaration. A code inserted in the middle moves the ones after
    // it.
    QStringList codigos;
    // The ordinal of the member in the code table's first entry. It is 0 in the rows below, but
    // the rule is about the first entry and not about ordinal 0, as UltimoCodigoIgualVence shows.
    int primeiro;
    std::function<int(const QString&, bool&)> ler; // none when only written
    std::function<QString(int)> escrever;          // none when only read
};

// Puts the arguments in the order the readers take, ok first, and turns the enum into an int. That
// lets tables over different enum types share one struct.
#define LER(StrTo) [](const QString& s, bool& ok) { return static_cast<int>(StrTo(ok, s)); }
// The opposite direction: the ordinal is cast back to the table's own enum before its writer is
// called.
#define ESCREVER(ToStr, Tipo) [](int i) { return ToStr(static_cast<Tipo>(i)); }

const std::vector<Tabela>& Tabelas() {
    // Built once, on the first call, and shared by reference afterwards. A nullptr marks a
    // direction that the test skips for that table. Ordinals and codes can drift apart:
    // NaturezaOperacao has no code 16, so "17" sits at ordinal 16, and the public payment codes
    // end in "5", "4".
    static const std::vector<Tabela> t = {
        {"VersaoNFSe",
         {"1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02", "2.03", "2.04"},
         0,
         LER(StrToVersaoNFSe),
         ESCREVER(VersaoNFSeToStr, TVersaoNFSe)},
        {"StatusRPS", {"1", "2"}, 0, LER(StrToStatusRPS), ESCREVER(StatusRPSToStr, TStatusRPS)},
        {"StatusNFSe", {"1", "2", "3"}, 0, LER(StrToStatusNFSe), nullptr},
        {"NaturezaOperacao",
         {"0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13",  "14",
          "15",  "17",  "18",  "50",  "51",  "52",  "53",  "54",  "55",  "56",  "57",  "58",  "59",  "60",  "61",
          "62",  "63",  "64",  "65",  "66",  "67",  "68",  "69",  "70",  "71",  "72",  "78",  "79",  "101", "102",
          "103", "104", "105", "106", "107", "108", "109", "110", "111", "112", "113", "114", "115", "116", "117",
          "118", "121", "200", "201", "300", "301", "400", "501", "511", "512", "515", "521", "522", "539", "541",
          "549", "551", "601", "611", "612", "613", "615", "616", "621", "622", "701", "711", "712", "901", "902",
          "911", "912", "921", "931", "951", "952", "971", "981", "991"},
         0,
         LER(StrToNaturezaOperacao),
         ESCREVER(NaturezaOperacaoToStr, TnfseNaturezaOperacao)},
        {"nfseCondicaoPagamento",
         {"A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_CREDITO", "CARTAO_DEBITO"},
         0,
         LER(StrToCondicao),
         ESCREVER(CondicaoToStr, TnfseCondicaoPagamento)},
        {"nfseCondicaoPagamentoPublica",
         {"1", "2", "3", "5", "4"},
         0,
         nullptr,
         ESCREVER(CondicaoToStrPublica, TnfseCondicaoPagamento)},
        {"TipoEmissao", {"N", "C"}, 0, nullptr, ESCREVER(TipoEmissaoToStr, TTipoEmissao)},
        {"EmpreitadaGlobal", {"1", "2"}, 0, nullptr, ESCREVER(EmpreitadaGlobalToStr, TEmpreitadaGlobal)},
        {"nfseFrete", {"0", "1"}, 0, LER(StrToTipoFrete), ESCREVER(TipoFreteToStr, TnfseFrete)},
        {"nfseCanhoto", {"0", "1", "2"}, 0, nullptr, ESCREVER(CanhotoToStr, TnfseCanhoto)},
        {"RegRec",
         {"", "00", "02", "03", "04", "07", "08", "09", "11", "12"},
         0,
         nullptr,
         ESCREVER(RegRecToStr, TRegRec)},
        {"FrmRec", {"", "00", "01", "03", "04", "05", "06", "07"}, 0, nullptr, ESCREVER(FrmRecToStr, TFrmRec)},
        {"Operacao", {"A", "B", "C", "D", "J"}, 0, LER(StrToOperacao), ESCREVER(OperacaoToStr, TOperacao)},
        {"Unidade", {"1", "2"}, 0, LER(StrToUnidade), ESCREVER(UnidadeToStr, TUnidade)},
        {"tpConsulta", {"1", "2", "3", "4", "5", "6"}, 0, LER(StrTotpConsulta), ESCREVER(tpConsultaToStr, TtpConsulta)},
        {"tpPeriodo", {"1", "2"}, 0, LER(StrTotpPeriodo), nullptr},
        {"tpRetorno", {"XML", "PDF"}, 0, LER(StrTotpRetorno), nullptr},
        {"TipoLancamento",
         {"N", "T", "P", "R", "C"},
         0,
         LER(StrToTipoLancamento),
         ESCREVER(TipoLancamentoToStr, TTipoLancamento)},
        {"tpDocumento", {"1", "2"}, 0, LER(StrTotpDocumento), ESCREVER(tpDocumentoToStr, TtpDocumento)},
        {"tpEmit", {"1", "2", "3"}, 0, LER(StrTotpEmit), ESCREVER(tpEmitToStr, TtpEmit)},
        {"OptanteSN", {"1", "2", "3"}, 0, LER(StrToOptanteSN), ESCREVER(OptanteSNToStr, TOptanteSN)},
        {"RegimeApuracaoSN",
         {"1", "2", "3"},
         0,
         LER(StrToRegimeApuracaoSN),
         ESCREVER(RegimeApuracaoSNToStr, TRegimeApuracaoSN)},
        {"cMotivo", {"01", "02", "03", "04", "05", "99"}, 0, LER(StrTocMotivo), ESCREVER(cMotivoToStr, TcMotivo)},
        {"mdPrestacao", {"0", "1", "2", "3", "4"}, 0, LER(StrTomdPrestacao), ESCREVER(mdPrestacaoToStr, TmdPrestacao)},
        {"vincPrest",
         {"0", "1", "2", "3", "4", "5", "6"},
         0,
         LER(StrTovincPrest),
         ESCREVER(vincPrestToStr, TvincPrest)},
        {"mecAFComexP",
         {"00", "01", "02", "03", "04", "05", "06", "07", "08"},
         0,
         LER(StrTomecAFComexP),
         ESCREVER(mecAFComexPToStr, TmecAFComexP)},
        {"mecAFComexT",
         {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
          "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26"},
         0,
         LER(StrTomecAFComexT),
         ESCREVER(mecAFComexTToStr, TmecAFComexT)},
        {"MovTempBens", {"0", "1", "2", "3"}, 0, LER(StrToMovTempBens), ESCREVER(MovTempBensToStr, TMovTempBens)},
        {"categ", {"1", "2", "3", "4", "5"}, 0, LER(StrTocateg), ESCREVER(categToStr, Tcateg)},
        {"objeto", {"1", "2", "3", "4", "5", "6"}, 0, LER(StrToobjeto), ESCREVER(objetoToStr, Tobjeto)},
        {"categVeic",
         {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"},
         0,
         LER(StrTocategVeic),
         ESCREVER(categVeicToStr, TcategVeic)},
        {"rodagem", {"1", "2"}, 0, nullptr, ESCREVER(rodagemToStr, Trodagem)},
        {"tpDedRed",
         {"1", "2", "3", "4", "5", "6", "7", "8", "99"},
         0,
         LER(StrTotpDedRed),
         ESCREVER(tpDedRedToStr, TtpDedRed)},
        {"tribISSQN", {"1", "2", "3", "4"}, 0, LER(StrTotribISSQN), ESCREVER(tribISSQNToStr, TtribISSQN)},
        {"tpImunidade",
         {"0", "1", "2", "3", "4", "5"},
         0,
         LER(StrTotpImunidade),
         ESCREVER(tpImunidadeToStr, TtpImunidade)},
        {"tpRetISSQN", {"1", "2", "3"}, 0, LER(StrTotpRetISSQN), ESCREVER(tpRetISSQNToStr, TtpRetISSQN)},
        {"tpBM", {"1", "2", "3"}, 0, LER(StrTotpBM), ESCREVER(tpBMToStr, TtpBM)},
        {"tpSusp", {"1", "2"}, 0, LER(StrTotpSusp), ESCREVER(tpSuspToStr, TtpSusp)},
        {"CST",
         {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"},
         0,
         LER(StrToCST),
         ESCREVER(CSTToStr, TCST)},
        {"tpRetPisCofins", {"1", "2"}, 0, LER(StrTotpRetPisCofins), ESCREVER(tpRetPisCofinsToStr, TtpRetPisCofins)},
        {"indTotTrib", {"0", ""}, 0, LER(StrToindTotTrib), ESCREVER(indTotTribToStr, TindTotTrib)},
        {"ambGer", {"1", "2"}, 0, LER(StrToambGer), nullptr},
        {"tpEmis", {"1", "2"}, 0, LER(StrTotpEmis), nullptr},
        {"procEmi", {"1", "2", "3"}, 0, LER(StrToprocEmi), nullptr},
        {"tpEvento",
         {"e101101", "e105102", "e101103", "e105104", "e105105", "e202201", "e203202", "e204203", "e205204", "e202205",
          "e203206", "e204207", "e205208", "e305101", "e305102", "e305103", ""},
         0,
         LER(StrTotpEvento),
         ESCREVER(tpEventoToStr, TtpEvento)},
        {"ParamMunic",
         {"Aliquota", "HistoricoAliquota", "Convenio", "RegimesEspeciais", "Retencoes", "Beneficios"},
         0,
         nullptr,
         ESCREVER(ParamMunicToStr, TParamMunic)},
    };
    return t;
}

} // namespace

TEST(NfseConversao, RegraDasTabelasDeCodigos) {
    for (const Tabela& t : Tabelas()) {
        // The index serves as the ordinal in both directions, so writing i must give this code and
        // reading this code must give i.
        for (int i = 0; i < t.codigos.size(); ++i) {
            const QString& codigo = t.codigos[i];
            if (t.escrever) {
                // Checked before the empty codes are skipped, since a member without a code must
                // still write empty text.
                EXPECT_EQ(t.escrever(i), codigo) << t.nome << " " << i;
            }
            // An empty code can't identify a member when read back, so only the writing side is
            // tested for it.
            if (!t.ler || codigo.isEmpty())
                continue;
            // Reading ignores case. For codes made of digits the three variants are the same text;
            // the difference matters for ones such as "A_VISTA" or "e101101".
            for (const QString& variante : {codigo, codigo.toLower(), codigo.toUpper()}) {
                // Starts at the opposite of the expected outcome, so a reader that leaves the flag
                // untouched is caught. The failing reads below start from true for the same
                // reason.
                bool ok = false;
                EXPECT_EQ(t.ler(variante, ok), i) << t.nome << " " << variante.toStdString();
                EXPECT_TRUE(ok) << t.nome << " " << variante.toStdString();
            }
            // No trimming: a code with blanks around it is no code.
            for (const QString& comBrancos : {codigo + QLatin1Char(' '), QLatin1Char(' ') + codigo}) {
                bool ok = true;
                // A miss still returns a usable member, the first one, so the flag alone separates
                // it from a real match.
                EXPECT_EQ(t.ler(comBrancos, ok), t.primeiro) << t.nome << " '" << comBrancos.toStdString() << "'";
                EXPECT_FALSE(ok) << t.nome;
            }
        }
        if (t.ler) {
            bool ok = true;
            // A text that isn't a code in the tables above, so the rule for misses is checked once
            // per readable table even apart from the blanks.
            EXPECT_EQ(t.ler(QStringLiteral("?!"), ok), t.primeiro) << t.nome;
            EXPECT_FALSE(ok) << t.nome;
        }
    }
}

// Pins down the shared lookup with a small table of its own, where the entries are out of enum
// order and codes and members repeat.
TEST(NfseConversao, UltimoCodigoIgualVence) {
    enum class E { a, b, c };
    static constexpr platform::TCodigoMembro<E> tabela[] = {{"x", E::b}, {"y", E::a}, {"X", E::c}, {"z", E::a}};
    bool ok = false;
    // "x" and "X" are equal when case is ignored, and the later entry wins, so the result is c and
    // not b.
    EXPECT_EQ(platform::StrToEnumerado<E>(ok, QStringLiteral("x"), tabela), E::c);
    EXPECT_TRUE(ok);
    // A miss gives b because the first entry names b, although a is the enum's zero value.
    EXPECT_EQ(platform::StrToEnumerado<E>(ok, QStringLiteral("w"), tabela), E::b);
    EXPECT_FALSE(ok);
    // Writing follows the same rule: a is listed with "y" and then with "z", and the last one is
    // used.
    EXPECT_EQ(platform::EnumeradoToStr<E>(E::a, tabela), "z");
}

TEST(NfseConversao, CasosDasTabelas) {
    bool ok = false;
    // In the public codes credit card is 5 and debit card is 4, the reverse of their order in the
    // enum. Deriving the code from the ordinal would swap the two.
    EXPECT_EQ(CondicaoToStrPublica(TnfseCondicaoPagamento::cpCartaoCredito), "5");
    EXPECT_EQ(CondicaoToStrPublica(TnfseCondicaoPagamento::cpCartaoDebito), "4");
    EXPECT_EQ(CondicaoToStr(TnfseCondicaoPagamento::cpCartaoDebito), "CARTAO_DEBITO");
    EXPECT_EQ(RegRecToStr(TRegRec::regNenhum), "");
    EXPECT_EQ(FrmRecToStr(TFrmRec::frmNenhum), "");
    EXPECT_EQ(StrToindTotTrib(ok, "0"), TindTotTrib::indNao);
    EXPECT_TRUE(ok);
    // indSim has no code, so "1" is a miss. It returns the same member as "0" does, and only the
    // flag shows the difference.
    EXPECT_EQ(StrToindTotTrib(ok, "1"), TindTotTrib::indNao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(indTotTribToStr(TindTotTrib::indSim), "");
    EXPECT_EQ(tpEventoToStr(TtpEvento::teNenhum), "");
    // The table stores this code with a small e; the capital is accepted on reading.
    EXPECT_EQ(StrTotpEvento(ok, "E101101"), TtpEvento::teCancelamento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToVersaoNFSe(ok, "2.02"), TVersaoNFSe::ve202);
    EXPECT_TRUE(ok);
    // Codes are compared as text and not as numbers, so "2.2" doesn't match "2.02" and falls back
    // to the first version.
    EXPECT_EQ(StrToVersaoNFSe(ok, "2.2"), TVersaoNFSe::ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToStatusRPS(ok, "3"), TStatusRPS::srNormal);
    EXPECT_FALSE(ok);
    // 16 is a gap in the list, between 15 and 17, so it must not land on a neighbour.
    EXPECT_EQ(StrToNaturezaOperacao(ok, "16"), TnfseNaturezaOperacao::no0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToNaturezaOperacao(ok, "1"), TnfseNaturezaOperacao::no1);
    EXPECT_TRUE(ok);
    // The blank isn't trimmed, so this differs from the "1" read just before and falls back to
    // no0.
    EXPECT_EQ(StrToNaturezaOperacao(ok, " 1"), TnfseNaturezaOperacao::no0);
    EXPECT_FALSE(ok);
}

TEST(NfseConversao, Provedor) {
    EXPECT_EQ(StrToProvedor("WebISS"), TnfseProvedor::proWebISS);
    EXPECT_EQ(StrToProvedor("webiss"), TnfseProvedor::proWebISS);
    // There is no flag here. An empty or unknown name comes back as proNenhum, which callers have
    // to test for.
    EXPECT_EQ(StrToProvedor(""), TnfseProvedor::proNenhum);
    EXPECT_EQ(StrToProvedor("Inexistente"), TnfseProvedor::proNenhum);
    EXPECT_EQ(StrToProvedor("PadraoNacional"), TnfseProvedor::proPadraoNacional);
    EXPECT_EQ(StrToProvedor("fintelISS"), TnfseProvedor::profintelISS);
    EXPECT_EQ(StrToProvedor("ISSDSF"), TnfseProvedor::proISSDSF);
    EXPECT_EQ(StrToProvedor("Abaco"), TnfseProvedor::proAbaco);
    // Fixes some ordinals, so a member inserted or removed further up in the enum makes the test
    // fail.
    EXPECT_EQ(static_cast<int>(TnfseProvedor::proWebISS), 127);
    EXPECT_EQ(static_cast<int>(TnfseProvedor::proAbaco), 2);
    // The code list above has 99 entries, which puts 991 at ordinal 98.
    EXPECT_EQ(static_cast<int>(TnfseNaturezaOperacao::no991), 98);
}

TEST(NfseConversao, DescricaoDoItemDeServico) {
    // Held in one constant because "0101" and "101" must give the same text.
    const QString analise = QStringLiteral("Analise e desenvolvimento de sistemas.");
    // The key is read with or without its leading zero, but not with a point: "1.01" gives
    // nothing. Unknown keys give empty text and no exception. Some expected texts carry accents
    // and others don't, and the comparison is exact.
    struct Caso {
        const char* chave;
        QString esperado;
    } casos[] = {
        {"0101", analise},
        {"101", analise},
        {"1519", QString()},
        {"301", QStringLiteral("(VETADO)")},
        {"714", QStringLiteral("(VETADO)")},
        {"1707", QStringLiteral("(VETADO)")},
        {"102", QStringLiteral("Programacao.")},
        {"1401",
         QStringLiteral("Lubrificacao, limpeza, lustracao, revisao, carga e recarga, conserto, restauracao, "
                        "blindagem, manutencao e conservacao de maquinas, veiculos, aparelhos, equipamentos, "
                        "motores, elevadores ou de qualquer objeto (exceto pecas e partes empregadas, que ficam "
                        "sujeitas ao ICMS).")},
        {"303",
         QStringLiteral("Exploracao de saloes de festas, centro de convencoes, escritorios virtuais, "
                        "stands,quadras esportivas, estadios, ginasios, auditorios, casas de espetaculos, parques "
                        "de diversoes, canchas e congeneres, para realizacao de eventos ou negocios de qualquer "
                        "natureza.")},
        {"1102", QStringLiteral("Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes")},
        {"1520", u"Engenharia, agronomia, arquitetura, urbanismo e congêneres."_qs},
        {"2798", u"Licenciamento ou cessão de direito de uso de programas de computação, inclusive distribuição."_qs},
        {"4030", QStringLiteral("Medicina e biomedicina")},
        {"6491", u"Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou "
                 u"trabalhadores, avulsos ou temporários, contratados pelo prestador de serviço."_qs},
        {"4001", QStringLiteral("Obras de arte sob encomenda.")},
        {"1.01", QString()},
        {"abc", QString()},
        {"0", QString()},
    };
    // The key is added to the message because the loop goes on after a mismatch.
    for (const auto& c : casos)
        EXPECT_EQ(CodItemServToDesc(c.chave), c.esperado) << c.chave;
}

TEST(NfseConversao, DescricaoDoServicoPorArquivo) {
    // The program folder is shared by the whole process, so it is saved here and put back at the
    // end; later tests would otherwise look in a deleted folder.
    const QString anterior = platform::ProgramFolder();
    // The folder and the file in it are removed when this object leaves scope.
    QTemporaryDir dir;
    platform::SetProgramFolder(dir.path());
    // The lookup runs before the file exists: a missing table gives empty text instead of an
    // error.
    EXPECT_EQ(ObterDescricaoServico("0101"), ""); // no file
    QFile f(dir.filePath("TabServicos.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as raw bytes, since E7 and E3 are single-byte codes for "ç" and "ã" and aren't valid
    // UTF-8 here. The lines mix CR LF with a plain LF, and one has its code in the middle.
    f.write("0101 Analise de sistemas\r\n0102\r\n0102 Programa\xE7\xE3o\r\nx0103y\n");
    // Closing flushes the buffered text, so the lookups that follow find the full content on disk.
    f.close();
    EXPECT_EQ(ObterDescricaoServico("0101"), "Analise de sistemas");
    EXPECT_EQ(ObterDescricaoServico("0102"), u"Programação"_qs); // the bare code gives nothing, the next line wins
    // The code is searched for anywhere in the line and cut out, so "x0103y" leaves "xy".
    EXPECT_EQ(ObterDescricaoServico("0103"), "xy");
    EXPECT_EQ(ObterDescricaoServico("9999"), "");
    // Empty text is contained in any line, so an empty code needs this separate answer.
    EXPECT_EQ(ObterDescricaoServico(""), "");
    platform::SetProgramFolder(anterior);
}

TEST(NfseConversao, NomeLongoDoDocumento) {
    const double emissao = platform::EncodeDate(2023, 5, 10);
    // The parts are 35, then 2305 for year and month, the 14-digit document, 99, and the number
    // 123 padded with zeros to 15 digits.
    EXPECT_EQ(GerarNomeNFSe(35, emissao, "12345678000190", 123, 99), "35230512345678000190"
                                                                     "99"
                                                                     "000000000000123");
    // The number has 16 digits and is cut to its first 15, and 123 is cut to 12. The 5 is padded
    // to 05, while the empty document adds nothing, so the name is shorter in that case.
    EXPECT_EQ(GerarNomeNFSe(5, emissao, "", 1234567890123456LL, 123), "052305"
                                                                      "12"
                                                                      "123456789012345");
}

TEST(NfseConversao, EventosEPaises) {
    EXPECT_EQ(tpEventoToDesc(TtpEvento::teCancelamento), "Cancelamento de NFS-e");
    EXPECT_EQ(tpEventoToDesc(TtpEvento::teConfirmacaoTacita), u"Confirmação Tácita"_qs);
    // The member without an event has no description either, in line with its empty code.
    EXPECT_EQ(tpEventoToDesc(TtpEvento::teNenhum), "");
    // A sample of pairs, tried in both directions below so that the two lookups can't disagree on
    // them. The numbers are plain ints, so 132 and 639 carry no leading zero.
    struct Pais {
        int codigo;
        const char* sigla;
    } paises[] = {{1058, "BR"}, {132, "AF"},  {2496, "US"}, {6076, "PT"}, {8907, "ZM"},
                  {639, "AR"},  {5860, "PY"}, {8451, "UY"}, {230, "DE"},  {1600, "CN"}};
    for (const auto& p : paises) {
        EXPECT_EQ(CodIBGEPaisToSiglaISO2(p.codigo), p.sigla) << p.codigo;
        EXPECT_EQ(SiglaISO2ToCodIBGEPais(p.sigla), p.codigo) << p.sigla;
    }
    // "ZZ" is the answer for an unknown number and not a country of its own, which is why reading
    // it back gives -1 below.
    EXPECT_EQ(CodIBGEPaisToSiglaISO2(0), "ZZ");
    // This lookup respects case, unlike the code tables, so callers must pass capitals.
    EXPECT_EQ(SiglaISO2ToCodIBGEPais("br"), -1);
    EXPECT_EQ(SiglaISO2ToCodIBGEPais("ZZ"), -1);
}

TEST(NfseConversao, SepararDados) {
    // The opening tag has an attribute, so a search for the literal text <Chave> wouldn't find it.
    const QString xml = QStringLiteral("<r><Chave Id=\"1\">x</Chave><Outra>y</Outra></r>");
    EXPECT_EQ(SepararDados(xml, "Chave"), "x");
    // The third argument keeps the tags around the content, attributes included.
    EXPECT_EQ(SepararDados(xml, "Chave", true), "<Chave Id=\"1\">x</Chave>");
    EXPECT_EQ(SepararDados(xml, "Falta"), "");
    // The opening tag has a prefix and the closing tag is in capitals, so finding the element
    // depends on ignoring both the prefix and the case.
    const QString prefixado = QStringLiteral("<r><ns2:Chave a=\"1\">y</NS2:CHAVE></r>");
    EXPECT_EQ(SepararDados(prefixado, "Chave"), "y");
    // The tags are returned as they are written in the source, not rebuilt from the name that was
    // asked for.
    EXPECT_EQ(SepararDados(prefixado, "Chave", true), "<ns2:Chave a=\"1\">y</NS2:CHAVE>");
    // With the last argument false prefixes are no longer accepted, so the prefixed element counts
    // as absent.
    EXPECT_EQ(SepararDados(prefixado, "Chave", false, false), "");
    // The text begins at the colon, with no "<" or prefix before it. The search for a prefixed
    // name must cope with having nothing to its left and return empty text.
    EXPECT_EQ(SepararDados(QStringLiteral(":Chave>z</x:Chave>"), "Chave"), "");
}
