// The month of a Lucro Presumido store generated in "Escrituração Detalhada"
// next to the same month in "Escrituração Consolidada": block M declares the
// contribution of the fixtures' own figures in both, every line states base x
// rate, every code resolves, and the documents' situations and the store's
// own entry NF-e come out as the layout has them. Then a Lucro Real month:
// the credit of the received lines of code 50 against the contribution.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

// The amounts of the first element `tag` of an XML text, the n-th one (0-based).
double ValorXml(const QByteArray& xml, const char* tag, int n = 0) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(tag)));
    auto it = re.globalMatch(QString::fromUtf8(xml));
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == n)
            return m.captured(1).toDouble();
    }
    return 0;
}

// Rounded to the cent, half to even as the file's amounts are.
double Centavos(double v) {
    return platform::RoundABNT(v, 2);
}

QString Texto(double v) {
    return QString::number(Centavos(v), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QStringList Registros(const QByteArray& arquivo, const char* reg) {
    QStringList r;
    for (const QString& l : Linhas(arquivo, QStringLiteral("|") + QLatin1String(reg) + QStringLiteral("|")))
        r << Campos(l).join(QLatin1Char('|'));
    return r;
}

class MesDetalhado : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        ImportaMesPresumido(db.db());
    }

    QByteArray Gera(int regime, const pis_cofins::TLojaGeracaoPisCofins& loja = Loja()) {
        auto o = Opcoes(kMesPresumido);
        o.RegimeIndice = regime;
        TGeracaoPisCofins g(db.db());
        EXPECT_EQ(g.Executa(o, loja), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(g.CaminhoArquivo());
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
};

// The receipts and base of the month's taxed operations, from the fixtures'
// XML: the authorised NFS-e at their service value less the unconditional
// discount (the cancelled 205, the export 206 and the copy of 201 out), and
// the NFC-e 301's item of code 01 at vProd - vDesc; its items of codes 04 and
// 06, the purchase return 401 and the own entry 402 bear no contribution.
struct TMesEsperado {
    double receita = 0;
    double base = 0;
    double exportacao = 0;
    double codigo04 = 0;
    double codigo06 = 0;
};

TMesEsperado MesEsperado() {
    TMesEsperado e;
    for (const char* n : {"nfse/n201.xml", "nfse/n202.xml", "nfse/n203.xml", "nfse/n204.xml"}) {
        const QByteArray x = XmlDoMes(QString::fromLatin1(n));
        e.receita += ValorXml(x, "ValorServicos");
        e.base += ValorXml(x, "ValorServicos") - ValorXml(x, "DescontoIncondicionado");
    }
    e.exportacao = ValorXml(XmlDoMes(QStringLiteral("nfse/n206.xml")), "ValorServicos");
    const QByteArray nfce = XmlDoMes(QStringLiteral("saida/c301.xml"));
    const double item1 = ValorXml(nfce, "vProd", 0) - ValorXml(nfce, "vDesc", 0);
    e.receita += item1;
    e.base += item1;
    e.codigo04 = ValorXml(nfce, "vProd", 1);
    e.codigo06 = ValorXml(nfce, "vProd", 2);
    return e;
}

TEST_F(MesDetalhado, BlockMDeclaresTheMonthsContributionAsTheConsolidatedFile) {
    const TMesEsperado e = MesEsperado();
    const QString pis = Texto(e.base * 0.65 / 100);
    const QString cofins = Texto(e.base * 3.0 / 100);
    const QString receita = Texto(e.receita);
    const QString base = Texto(e.base);
    const QString m210 =
        QStringLiteral("51|%1|%2|0,00|0,00|%2|0,6500|0,000||%3|0,00|0,00|0,00|0,00|%3").arg(receita, base, pis);
    const QString m610 =
        QStringLiteral("51|%1|%2|0,00|0,00|%2|3,0000|0,000||%3|0,00|0,00|0,00|0,00|%3").arg(receita, base, cofins);
    const auto totais = [](const QString& v) {
        return QStringLiteral("0,00|0,00|0,00|0,00|0,00|0,00|0,00|%1|0,00|0,00|%1|%1").arg(v);
    };

    const QByteArray detalhado = Gera(2);
    const QByteArray consolidado = Gera(pis_cofins::RegimeConsolidado);
    for (const QByteArray* f : {&detalhado, &consolidado}) {
        SCOPED_TRACE(f == &detalhado ? "detalhada" : "consolidada");
        EXPECT_EQ(Registros(*f, "M200"), QStringList{totais(pis)});
        EXPECT_EQ(Registros(*f, "M210"), QStringList{m210});
        EXPECT_EQ(Registros(*f, "M600"), QStringList{totais(cofins)});
        EXPECT_EQ(Registros(*f, "M610"), QStringList{m610});
        EXPECT_EQ(Registros(*f, "M205"), QStringList{QStringLiteral("12|810902|") + pis});
        EXPECT_EQ(Registros(*f, "M605"), QStringList{QStringLiteral("12|217201|") + cofins});
        const QString conta = "|" + Loja().CODCONTA_CONTABIL_COMPLETO + "|";
        EXPECT_EQ(Registros(*f, "M400"),
                  (QStringList{"04|" + Texto(e.codigo04) + conta, "06|" + Texto(e.codigo06) + conta,
                               "08|" + Texto(e.exportacao) + conta}));
        EXPECT_EQ(Registros(*f, "M810").size(), 3);
        EXPECT_EQ(LinhasForaDaAliquota(*f), QStringList{});
        EXPECT_EQ(ConfereReferenciasEOrdem(*f), QStringList{});
    }
    // the detailed file: each NFS-e line at the service value, the discount apart, the export without base
    const QByteArray n203 = XmlDoMes(QStringLiteral("nfse/n203.xml"));
    const double servicos203 = ValorXml(n203, "ValorServicos");
    const double desconto203 = ValorXml(n203, "DescontoIncondicionado");
    const double base203 = servicos203 - desconto203;
    EXPECT_EQ(
        Registros(detalhado, "A170").filter(QStringLiteral("S0912345678909|")),
        QStringList{QStringLiteral("1|S0912345678909|Instalacao com desconto incondicionado|%1|%2|||01|%3|0,65|%4|"
                                   "01|%3|3,00|%5|%6|")
                        .arg(Texto(servicos203), Texto(desconto203), Texto(base203), Texto(base203 * 0.65 / 100),
                             Texto(base203 * 3.0 / 100), Loja().CODCONTA_CONTABIL_COMPLETO)});
    const QStringList exportacao = Registros(detalhado, "A170").filter(QStringLiteral("|08|"));
    ASSERT_EQ(exportacao.size(), 1);
    EXPECT_TRUE(exportacao[0].contains(QStringLiteral("|08|0,00|0,00|0,00|08|0,00|0,00|0,00|")))
        << exportacao[0].toStdString();
}

// The itemised block C of a presumed-profit store: C010 says individual
// documents, 0110 the cumulative regime on detailed bookkeeping, the
// cancelled and denied NFC-e carry only their identification, a
// complementary NF-e is 06; the store's own entry NF-e keeps CFOP 1202 with
// no conversion row in the database.
TEST_F(MesDetalhado, SituationsRegimeAndTheOwnEntryDocument) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("detalhada_complementar")));
    const QByteArray f = Gera(2);
    EXPECT_EQ(Registros(f, "C010"), QStringList{QStringLiteral("11222333000181|2")});
    // cumulative, accrual basis on detailed bookkeeping (9)
    EXPECT_EQ(Registros(f, "0110"), QStringList{QStringLiteral("2||1|9")});
    const QStringList linhas = Linhas(f);
    const auto documento = [&](const QString& numero) {
        for (int i = 0; i < linhas.size(); ++i) {
            const QStringList c = linhas[i].split(QLatin1Char('|'));
            if (c.value(1) == QLatin1String("C100") && c.value(8) == numero) {
                QStringList r{linhas[i]};
                for (int j = i + 1; j < linhas.size() && !linhas[j].startsWith(QLatin1String("|C100|")) &&
                                    !linhas[j].startsWith(QLatin1String("|C180|"));
                     ++j)
                    r << linhas[j];
                return r;
            }
        }
        return QStringList{};
    };
    struct Caso {
        const char* numero;
        const char* situacao;
        int itens;
    };
    const Caso casos[] = {{"301", "00", 3}, {"302", "02", 0}, {"303", "04", 0}, {"403", "06", 1}, {"402", "00", 1}};
    for (const Caso& c : casos) {
        const QStringList d = documento(QString::fromLatin1(c.numero));
        ASSERT_FALSE(d.isEmpty()) << c.numero;
        EXPECT_EQ(Campos(d[0]).value(4), QString::fromLatin1(c.situacao)) << c.numero;
        EXPECT_EQ(d.size() - 1, c.itens) << c.numero;
        if (c.itens == 0) { // only the identification: every amount and date empty
            EXPECT_EQ(Campos(d[0]).mid(8).join(QString()), QString()) << c.numero;
        }
    }
    // the own entry: an entry operation with its own CFOP and no credit
    const QStringList entrada = documento(QStringLiteral("402"));
    EXPECT_EQ(Campos(entrada[0]).value(0), QStringLiteral("0"));
    EXPECT_EQ(Campos(entrada[1]).value(9), QStringLiteral("1202"));
    EXPECT_EQ(Campos(entrada[1]).mid(23, 6).join('|'), QStringLiteral("70|0,00|0,0000|||0,00"));
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

// A Lucro Real month (the detailed month of the generation tests: received
// NF-e converted to code 50, issued NF-e and NFC-e of code 01, NFS-e): the
// credit of the code-50 lines at 1.65 % and 7.60 % is deducted from the
// contribution of the issued lines, and the file declares what is left.
TEST(MesDetalhadoLucroReal, CreditOfCode50DeductedFromTheContribution) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    PreparaMesDetalhado(db.db());
    TGeracaoPisCofins g(db.db());
    ASSERT_EQ(g.Executa(OpcoesDetalhadas(), LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido);
    const QByteArray f = LeArquivo(g.CaminhoArquivo());

    // The sums of the document lines (not the consolidations C180/C190):
    // issued C170 (IND_OPER 1), C175 and A170 of code 01 for the debit,
    // entry C170 of code 50 for the credit, PIS fields then COFINS fields.
    double receita = 0, basePis = 0, baseCofins = 0, credPis = 0, credCofins = 0;
    bool saida = false;
    const auto numero = [](const QString& t) {
        return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    for (const QString& l : Linhas(f)) {
        const QStringList c = Campos(l);
        const QString reg = l.mid(1, 4);
        if (reg == QLatin1String("C100"))
            saida = c.value(0) == QLatin1String("1");
        if (reg == QLatin1String("C170") && saida && c.value(23) == QLatin1String("01")) {
            receita += numero(c.value(5));
            basePis += numero(c.value(24));
            baseCofins += numero(c.value(30));
        } else if (reg == QLatin1String("C170") && !saida && c.value(23) == QLatin1String("50")) {
            credPis += numero(c.value(24));
            credCofins += numero(c.value(30));
        } else if (reg == QLatin1String("C175") && c.value(3) == QLatin1String("01")) {
            receita += numero(c.value(1));
            basePis += numero(c.value(4));
            baseCofins += numero(c.value(10));
        } else if (reg == QLatin1String("A170") && c.value(7) == QLatin1String("01")) {
            receita += numero(c.value(3));
            basePis += numero(c.value(8));
            baseCofins += numero(c.value(12));
        }
    }
    // One received item by hand: NF-e 101 item 1, 100.00 with ICMS 18.00 shown: credit base 82.00.
    EXPECT_EQ(Campos(Linhas(f, "|C170|1|123_C188|ARROZ TIPO 1|").value(0)).mid(23, 6).join('|'),
              QStringLiteral("50|82,00|1,6500|||1,35"));
    ASSERT_GT(credPis, 0);
    ASSERT_GT(basePis, credPis);

    for (const bool cofins : {false, true}) {
        SCOPED_TRACE(cofins ? "COFINS" : "PIS");
        const double aliquota = cofins ? 7.6 : 1.65;
        const double base = cofins ? baseCofins : basePis;
        const double credBase = cofins ? credCofins : credPis;
        const double contribuicao = Centavos(base * aliquota / 100);
        const double credito = Centavos(credBase * aliquota / 100);
        const double descontado = std::min(credito, contribuicao);
        const QString aPagar = Texto(contribuicao - descontado);
        const QString aliq = QString::number(aliquota, 'f', 4).replace('.', ',');
        EXPECT_EQ(Registros(f, cofins ? "M500" : "M100"),
                  QStringList{
                      QStringLiteral("101|0|%1|%2|||%3|0,00|0,00|0,00|%3|0|%4|%5")
                          .arg(Texto(credBase), aliq, Texto(credito), Texto(descontado), Texto(credito - descontado))});
        // every credit line of these purchases is of goods for resale
        EXPECT_EQ(Registros(f, cofins ? "M505" : "M105"),
                  QStringList{QStringLiteral("01|50|%1|||%1|||").arg(Texto(credBase))});
        EXPECT_EQ(Registros(f, cofins ? "M600" : "M200"),
                  QStringList{QStringLiteral("%1|%2|0,00|%3|0,00|0,00|%3|0,00|0,00|0,00|0,00|%3")
                                  .arg(Texto(contribuicao), Texto(descontado), aPagar)});
        EXPECT_EQ(Registros(f, cofins ? "M610" : "M210"),
                  QStringList{QStringLiteral("01|%1|%2|0,00|0,00|%2|%3|0,000||%4|0,00|0,00|0,00|0,00|%4")
                                  .arg(Texto(receita), Texto(base), aliq, Texto(contribuicao))});
        EXPECT_EQ(Registros(f, cofins ? "M605" : "M205"),
                  QStringList{QStringLiteral("08|%1|%2").arg(cofins ? "585601" : "691201", aPagar)});
    }
    EXPECT_EQ(LinhasForaDaAliquota(f), QStringList{});
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

} // namespace

namespace {

// The README's demo month (November 2026: the NFS-e of demo/nfse and the
// NF-e/NFC-e of demo/nfe) in "Escrituração Detalhada" declares the
// contribution of its consolidated file.
TEST(MesDemonstracao, DetailedFileDeclaresTheConsolidatedContribution) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    Unidades(db.db());
    ImportaCaso(db.db(), QStringLiteral(QUORIX_SOURCE_DIR "/demo"));
    ImportaCaso(db.db(), QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe"));
    Conversoes(db.db());
    const auto gera = [&](int regime) {
        auto o = Opcoes(QDate(2026, 11, 1));
        o.RegimeIndice = regime;
        TGeracaoPisCofins g(db.db());
        EXPECT_EQ(g.Executa(o, Loja()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(g.CaminhoArquivo());
    };
    const QByteArray consolidado = gera(pis_cofins::RegimeConsolidado);
    const QByteArray detalhado = gera(2);
    for (const char* reg : {"M200", "M210", "M600", "M610", "M205", "M605"}) {
        EXPECT_FALSE(Registros(consolidado, reg).isEmpty()) << reg;
        EXPECT_EQ(Registros(detalhado, reg), Registros(consolidado, reg)) << reg;
    }
    EXPECT_NE(Registros(detalhado, "M210"),
              QStringList{"51|0,00|0,00|0,00|0,00|0,00|0,6500|0,000||0,00|0,00|0,00|0,00|0,00|0,00"});
    EXPECT_EQ(LinhasForaDaAliquota(detalhado), QStringList{});
    EXPECT_EQ(ConfereReferenciasEOrdem(detalhado), QStringList{});
}

// The demo month in both regimes for a Lucro Presumido store and in the
// detailed one for a Lucro Real store: the official layouts' checker finds
// no error in any of the three files. The Lucro Real store's consolidated
// run is refused and writes no file.
TEST(MesDemonstracao, CheckerFindsNoErrorInTheThreeFiles) {
    const QString verificador = QStringLiteral(QUORIX_SOURCE_DIR "/../shared/tools/spedcheck/spedcheck.py");
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!QFile::exists(verificador) || python.isEmpty())
        GTEST_SKIP() << "o verificador " << verificador.toStdString()
                     << " ou o python3 não está disponível: os arquivos não foram verificados";
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    Unidades(db.db());
    ImportaCaso(db.db(), QStringLiteral(QUORIX_SOURCE_DIR "/demo"));
    ImportaCaso(db.db(), QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe"));
    Conversoes(db.db());
    auto opcoes = Opcoes(QDate(2026, 11, 1));
    const QString arquivo =
        TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') + TGeracaoPisCofins::NomeArquivo(opcoes.Inicio);

    opcoes.RegimeIndice = pis_cofins::RegimeConsolidado;
    {
        TGeracaoPisCofins g(db.db());
        EXPECT_EQ(g.Executa(opcoes, LojaLucroReal()), TResultadoGeracaoPisCofins::CamposInvalidos);
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    const struct {
        const char* nome;
        int regime;
        pis_cofins::TLojaGeracaoPisCofins loja;
    } casos[] = {{"Lucro Presumido, consolidada", pis_cofins::RegimeConsolidado, Loja()},
                 {"Lucro Presumido, detalhada", 2, Loja()},
                 {"Lucro Real, detalhada", 2, LojaLucroReal()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        opcoes.RegimeIndice = c.regime;
        TGeracaoPisCofins g(db.db());
        ASSERT_EQ(g.Executa(opcoes, c.loja), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        QProcess p;
        p.start(python, {verificador, arquivo});
        ASSERT_TRUE(p.waitForFinished(60000)) << "o verificador não terminou";
        const QString achados = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << achados.toStdString();
        EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    }
}

} // namespace
