// The month of a Lucro Presumido store generated in "Escrituração Detalhada"
// next to the same month in "Escrituração Consolidada": block M declares the
// contribution of the fixtures' own figures in both, every line states base x
// rate, every code resolves, and the documents' situations and the store's
// own entry NF-e come out as the layout has them. Then a Lucro Real month:
// the credit of the received lines of code 50 against the contribution.

#include "geracao_pis_cofins_detalhada_teste.h"

#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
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

class MesDetalhado : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        ImportaMesPresumido(db.db());
    }

    QByteArray Gera(int regime, const pis_cofins::TLojaGeracaoPisCofins& loja = Loja()) {
        auto o = Opcoes(kMesPresumido);
        o.RegimeIndice = regime;
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, loja), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(g.CaminhoArquivo());
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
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

// A retailer's sale of code 05 (NFC-e 305: one item of 64.20, its
// contribution withheld by substitution when the goods were bought) bears
// none in either regime: F550 and C175 carry its receipt on a base of zero
// at the rates of substitution (0,65 and 3,00), both files total it in an
// M210/M610 of the contribution by substitution (31) at zero and never in
// M400/M800, and declare the month's contribution as without it.
TEST_F(MesDetalhado, Code05ItemBearsNoContributionInEitherRegime) {
    const QByteArray sem = Gera(pis_cofins::RegimeConsolidado);
    ImportaCaso(db.db(), Fixtures(QStringLiteral("cst05")));
    const QByteArray consolidado = Gera(pis_cofins::RegimeConsolidado);
    const QByteArray detalhado = Gera(pis_cofins::RegimeDetalhado);
    for (const char* reg : {"M200", "M600", "M205", "M605"}) {
        ASSERT_FALSE(Registros(sem, reg).isEmpty()) << reg;
        EXPECT_EQ(Registros(consolidado, reg), Registros(sem, reg)) << reg;
        EXPECT_EQ(Registros(detalhado, reg), Registros(sem, reg)) << reg;
    }
    const QString substituicao = QStringLiteral("31|64,20|0,00|0,00|0,00|0,00|%1|0,000||0,00|0,00|0,00|0,00|0,00|0,00");
    for (const QByteArray* f : {&consolidado, &detalhado}) {
        for (const auto& [reg, aliquota] : {std::pair{"M210", "0,6500"}, std::pair{"M610", "3,0000"}}) {
            QStringList linhas = Registros(*f, reg);
            EXPECT_EQ(linhas.removeAll(substituicao.arg(QLatin1String(aliquota))), 1) << reg;
            EXPECT_EQ(linhas, Registros(sem, reg)) << reg;
        }
        for (const char* reg : {"M400", "M800"})
            EXPECT_EQ(Registros(*f, reg).filter(QRegularExpression(QStringLiteral("^05\\|"))), QStringList{}) << reg;
    }
    const QString conta = Loja().CODCONTA_CONTABIL_COMPLETO;
    EXPECT_EQ(Registros(consolidado, "F550").filter(QStringLiteral("|05|")),
              QStringList{QStringLiteral("64,20|05|0,00|0,00|0,6500|0,00|05|0,00|0,00|3,0000|0,00|65|5405|%1|Nota "
                                         "Fiscal de Venda / Devolução")
                              .arg(conta)});
    EXPECT_EQ(Registros(detalhado, "C175").filter(QStringLiteral("|05|")),
              QStringList{QStringLiteral("5405|64,20||05|0,00|0,65|||0,00|05|0,00|3,00|||0,00|%1|305").arg(conta)});
    for (const QByteArray* f : {&consolidado, &detalhado}) {
        EXPECT_EQ(LinhasForaDaAliquota(*f), QStringList{});
        EXPECT_EQ(ConfereReferenciasEOrdem(*f), QStringList{});
    }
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
    // the own entry: an entry operation with its own CFOP, written for
    // information under code 98 (a cumulative store takes no credit)
    const QStringList entrada = documento(QStringLiteral("402"));
    EXPECT_EQ(Campos(entrada[0]).value(0), QStringLiteral("0"));
    EXPECT_EQ(Campos(entrada[1]).value(9), QStringLiteral("1202"));
    EXPECT_EQ(Campos(entrada[1]).mid(23, 12).join('|'), QStringLiteral("98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

// A cumulative store takes no credit: its received NF-e bear neither a
// receipt nor a credit and the detailed file leaves them out, with the
// supplier, the products and the unit no other record names (NF-e 601 of
// supplier 33000167000101, products ZZ1 and ZZ2 in "LT"; its CFOP needs no
// conversion row): the month's file is the one without it, where the store's
// own entry 402 stays.
TEST_F(MesDetalhado, ReceivedDocumentsOfACumulativeStoreAreLeftOut) {
    const QByteArray sem = Gera(2);
    ImportaCaso(db.db(), Fixtures(QStringLiteral("presumido_recebida")));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Origem = ? AND "
                                         "Numero = ?")));
    q.addBindValue(QStringLiteral("Entrada"));
    q.addBindValue(QStringLiteral("601"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(0).toInt(), 1);
    const QByteArray f = Gera(2);
    EXPECT_FALSE(f.contains("17240333000167000101550010000006011000006018"));
    EXPECT_FALSE(f.contains("33000167000101"));
    EXPECT_EQ(Linhas(f, "|0200|ZZ"), QStringList{});
    EXPECT_EQ(Linhas(f, "|0190|LT|"), QStringList{});
    EXPECT_EQ(f, sem);
    EXPECT_EQ(Registros(f, "C100").filter(QStringLiteral("17240311222333000181550010000004021000004020")).size(), 1);
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

// Every taker is a participant in a municipality of the IBGE table or
// abroad: without an address, where the service was rendered (its
// municipality, else the municipality of incidence), else the store's
// (1702109); abroad, its country and no municipality, and one whose country
// the document does not give is named in the log.
TEST_F(MesDetalhado, TakerMunicipalityAndCountry) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("tomadores")));
    const QByteArray f = Gera(2);
    struct Caso {
        const char* participante;
        const char* pais;
        const char* municipio;
    };
    const Caso casos[] = {
        {"11144477735", "1058", "1721000"},    // n701: the service's municipality
        {"45678901000175", "1058", "1702109"}, // n702: neither, the store's
        {"22255588846", "1058", "1100205"},    // n703: the municipality of incidence
        {"12345678909", "1058", "1702109"},    // n203: its address's
        {"EXOVERSEASBUYERINC", "2496", ""},    // n206: abroad, its country
        {"EXFOREIGNCLIENTSEMPAIS", "", ""},    // n704: abroad, no country given
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.participante);
        const QStringList l = Linhas(f, QStringLiteral("|0150|%1|").arg(QLatin1String(c.participante)));
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(Campos(l[0]).value(2), QLatin1String(c.pais));
        EXPECT_EQ(Campos(l[0]).value(6), QLatin1String(c.municipio));
    }
    const QRegularExpression ibge(QStringLiteral("^(1[1-7]|2[1-9]|3[1235]|4[1-3]|5[0-3])\\d{5}$"));
    for (const QString& l : Linhas(f, "|0150|")) {
        const QStringList c = Campos(l);
        if (c.value(2) == QLatin1String("1058"))
            EXPECT_TRUE(ibge.match(c.value(6)).hasMatch()) << l.toStdString();
        else
            EXPECT_EQ(c.value(6), QString()) << l.toStdString();
    }
    const QStringList semPais = TextosLog(log).filter(QStringLiteral("EXFOREIGNCLIENTSEMPAIS"));
    ASSERT_EQ(semPais.size(), 1) << TextosLog(log).join('\n').toStdString();
    EXPECT_TRUE(semPais[0].contains(QStringLiteral("não informa o país"))) << semPais[0].toStdString();
    // Besides it, only the taker 99.888.777/0001-66, whose check digits should be 00.
    EXPECT_EQ(TextosLog(log).filter(QStringLiteral("0150")).size(), 2) << TextosLog(log).join('\n').toStdString();
    EXPECT_EQ(TextosLog(log).filter(QStringLiteral("Atenção! CNPJ 99888777000166 do registro 0150")).size(), 1);
}

// An issued item under suspension (code 09) forms its group: its line
// carries base, rate and amount zero, and its receipt reaches M400/M800
// under 09 with the generic nature 999 of its table, which the log names
// with the amount (the fixture's 250.00).
TEST(MesDetalhadoSuspensao, Code09FormsItsGroupUnderTheGenericNature) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
    Unidades(db.db());
    ImportaCaso(db.db(), Fixtures(QStringLiteral("detalhada_suspensao")));
    auto o = Opcoes(kMesPresumido);
    o.RegimeIndice = 2;
    TGeracaoPisCofins g(db.db(), &log);
    ASSERT_EQ(g.Executa(o, Loja()), TResultadoGeracaoPisCofins::Concluido)
        << ScriptedUI::current().texts().join('\n').toStdString();
    const QByteArray f = LeArquivo(g.CaminhoArquivo());
    const QStringList c175 = Registros(f, "C175");
    ASSERT_EQ(c175.size(), 1);
    EXPECT_TRUE(c175[0].startsWith(QStringLiteral("5102|250,00||09|0,00|0,00|||0,00|09|0,00|0,00|||0,00|")))
        << c175[0].toStdString();
    for (const char* reg : {"M400", "M800"})
        EXPECT_EQ(Registros(f, reg), QStringList{QStringLiteral("09|250,00|3.1.01|")}) << reg;
    for (const char* reg : {"M410", "M810"})
        EXPECT_EQ(Registros(f, reg), QStringList{QStringLiteral("999|250,00|3.1.01|")}) << reg;
    const QStringList avisos = TextosLog(log).filter(QStringLiteral("CST 09"));
    ASSERT_EQ(avisos.size(), 2) << TextosLog(log).join('\n').toStdString();
    for (const QString& a : avisos)
        EXPECT_TRUE(a.contains(QStringLiteral("250,00")) && a.contains(QStringLiteral("999"))) << a.toStdString();
    EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
}

// A Lucro Real store's own entry NF-e of a sale return (801, finNFe 4, CFOP
// 1202): item 1, sold taxed (code 01), returns 150.00 less 10.00 of
// discount, code 50 on 140.00: PIS 140.00 x 1.65 % = 2.31, COFINS 140.00 x
// 7.60 % = 10.64, nature 12; item 2 (code 06) is 98 with zero figures. The
// month's sale (NFC-e 802, 1000.00 of code 01) owes PIS 16.50 and COFINS
// 76.00, less that credit: 14.19 and 65.36.
class DevolucaoLucroReal : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        Unidades(db.db());
        ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_venda")));
    }

    // The month's detailed file of the Lucro Real store.
    QByteArray Gera() {
        auto o = Opcoes(kMesPresumido);
        o.RegimeIndice = pis_cofins::RegimeDetalhado;
        log.linhas.clear();
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(o, LojaLucroReal()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(g.CaminhoArquivo());
    }

    // The month's credit, all of it of sales returned (nature 12, code 50),
    // on `base` with its PIS and COFINS, deducted whole; and a file whose
    // lines state base x rate and whose codes resolve.
    static void ConfereCreditoDeDevolucao(const QByteArray& f, const char* base, const char* pis, const char* cofins) {
        const QString b = QString::fromLatin1(base);
        EXPECT_EQ(
            Registros(f, "M100"),
            QStringList{QStringLiteral("101|0|%1|1,6500|||%2|0,00|0,00|0,00|%2|0|%2|0,00").arg(b, QLatin1String(pis))});
        EXPECT_EQ(
            Registros(f, "M500"),
            QStringList{
                QStringLiteral("101|0|%1|7,6000|||%2|0,00|0,00|0,00|%2|0|%2|0,00").arg(b, QLatin1String(cofins))});
        for (const char* reg : {"M105", "M505"})
            EXPECT_EQ(Registros(f, reg), QStringList{QStringLiteral("12|50|%1|||%1|||").arg(b)}) << reg;
        EXPECT_EQ(LinhasForaDaAliquota(f), QStringList{});
        EXPECT_EQ(ConfereReferenciasEOrdem(f), QStringList{});
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    geracaoteste::LogGeracao log;
};

TEST_F(DevolucaoLucroReal, SaleReturnGivesItsCredit) {
    const QByteArray f = Gera();
    const QStringList itens = Linhas(f, "|C170|");
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(Campos(itens[0]).mid(23, 12).join('|'),
              QStringLiteral("50|140,00|1,6500|||2,31|50|140,00|7,6000|||10,64"));
    EXPECT_EQ(Campos(itens[1]).mid(23, 12).join('|'), QStringLiteral("98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
    ConfereCreditoDeDevolucao(f, "140,00", "2,31", "10,64");
    EXPECT_EQ(Registros(f, "M200"),
              QStringList{QStringLiteral("16,50|2,31|0,00|14,19|0,00|0,00|14,19|0,00|0,00|0,00|0,00|14,19")});
    EXPECT_EQ(Registros(f, "M600"),
              QStringList{QStringLiteral("76,00|10,64|0,00|65,36|0,00|0,00|65,36|0,00|0,00|0,00|0,00|65,36")});
}

// The same month with a customer's own NF-e returning goods it bought (901,
// CFOP 5202, converted to 1202: 80.00 less 5.00 of discount) from the
// store's February sale 900 (code 01): its credit is of a sale returned,
// nature 12, as the store's own return entry's: one M105/M505 of 12 on
// 140.00 + 75.00, PIS 215.00 x 1.65 % = 3.55, COFINS 215.00 x 7.60 % = 16.34.
TEST_F(DevolucaoLucroReal, CustomersReturnNFeIsOfNature12) {
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_cliente")));
    const QByteArray f = Gera();
    const QStringList itens = Linhas(f, "|C170|1|A1_C");
    ASSERT_EQ(itens.size(), 2);
    // the customer's item: CFOP 1202, code 50 on its value less discount
    const QStringList cliente = Campos(itens.filter(QStringLiteral("|80,00|5,00|")).value(0));
    EXPECT_EQ(cliente.value(9), QStringLiteral("1202"));
    EXPECT_EQ(cliente.mid(23, 12).join('|'), QStringLiteral("50|75,00|1,6500|||1,24|50|75,00|7,6000|||5,70"));
    ConfereCreditoDeDevolucao(f, "215,00", "3,55", "16,34");
}

// The same goods returned to the store by its own entry NF-e (913, CFOP 1202)
// or by the customer's own NF-e (911, CFOP 5202 converted to 1202) answering
// the store's February sale 910: G7 sold under code 01 and returned with
// 43.20 of ICMS, H8 sold under 01 and returned by the customer under 49
// (which the conversion table makes 98), K9 sold under 04 and returned by the
// customer under 01. Both returns are credited alike, by the sale: G7 code 50
// on 240.00 (the ICMS stays in the base): PIS 3.96, COFINS 18.24; H8 code 50
// on 100.00: 1.65 and 7.60; K9 98 without credit. With 801's 140.00 the
// month's credit is 480.00: PIS 2.31 + 3.96 + 1.65 = 7.92, COFINS 10.64 +
// 18.24 + 7.60 = 36.48. The customer's 912 answers a sale the store has not
// imported: 98 without credit, and one counted warning says what to import.
TEST_F(DevolucaoLucroReal, SaleReturnIsCreditedAlikeWhoeverIssuedIt) {
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    Executa(db.db(),
            "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
            "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES (?, ?, ?, ?, ?, ?)",
            {"99", "49", "49", "98", "49", "98"});
    const struct {
        const char* nome;
        const char* pasta;
        QStringList numeros; // its rows, taken out after the case
        bool cliente;
    } casos[] = {
        {"entrada da própria loja", "devolucao_propria_icms", {"913"}, false},
        {"NF-e do cliente", "devolucao_cliente_icms", {"910", "911", "912"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ImportaCaso(db.db(), Fixtures(QString::fromLatin1(c.pasta)));
        const QByteArray f = Gera();
        // the credit fields (CST_PIS ... VL_COFINS) of the one C170 of an item and value
        const auto credito = [&](const char* item, const char* valor) {
            const QStringList l =
                Linhas(f, QStringLiteral("|C170|") + QLatin1String(item)).filter(QStringLiteral("|%1|").arg(valor));
            if (l.size() != 1)
                return QStringLiteral("%1 linhas").arg(l.size());
            const QStringList campos = Campos(l[0]);
            return campos.value(9) + QLatin1Char(' ') + campos.mid(23, 12).join('|');
        };
        EXPECT_EQ(credito("1|G7_C", "240,00"), QStringLiteral("1202 50|240,00|1,6500|||3,96|50|240,00|7,6000|||18,24"));
        EXPECT_EQ(credito("2|H8_C", "100,00"), QStringLiteral("1202 50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60"));
        EXPECT_EQ(credito("3|K9_C", "50,00"), QStringLiteral("1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
        ConfereCreditoDeDevolucao(f, "480,00", "7,92", "36,48");
        const QStringList avisos = TextosLog(log).filter(QStringLiteral("Devolução de venda sem crédito"));
        if (c.cliente) {
            EXPECT_EQ(credito("1|G7_C", "30,00"), QStringLiteral("1202 98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
            ASSERT_EQ(avisos.size(), 1) << TextosLog(log).join('\n').toStdString();
            for (const char* parte : {"- Atenção! ", "número 912", "item 1 (G7 - AZEITE EXTRA VIRGEM)",
                                      "17240211222333000181550010000009991000009996", "CST 98, sem crédito",
                                      "\"Importar XML NF-e/NFC-e Saída\""})
                EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(parte))) << parte << "\n" << avisos[0].toStdString();
            // the run counts it in its end line
            const QStringList linhasLog = TextosLog(log);
            EXPECT_TRUE(
                linhasLog.value(linhasLog.size() - 2).endsWith(QStringLiteral(": 1 aviso (linhas \"Atenção!\" acima)")))
                << linhasLog.join('\n').toStdString();
            // the purchases by item repeat the documents' lines: H8 only from 911
            const QStringList linhas = Linhas(f);
            const auto h8 = std::find_if(linhas.cbegin(), linhas.cend(), [](const QString& l) {
                return l.startsWith(QStringLiteral("|C190|")) && l.contains(QStringLiteral("|H8_C"));
            });
            ASSERT_NE(h8, linhas.cend());
            EXPECT_EQ(Campos(*(h8 + 1)).mid(0, 10).join('|'),
                      QStringLiteral("45678901000175|50|1202|100,00|0,00|100,00|1,6500|||1,65"));
        } else {
            EXPECT_EQ(avisos, QStringList{});
        }
        for (const QString& numero : c.numeros)
            Executa(db.db(), "DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?", {numero});
    }
}

// A customer's return (914, of the sale 910) whose items do not bear the
// sale's product codes: CLI-H8 is found by its description (MACARRAO
// ESPAGUETE, sold under 01) and returned under 49: code 50 on 60.00, PIS
// 0.99, COFINS 4.56; CLI-Z1 matches no item, and the sale has taxed (G7, H8)
// and untaxed (K9) items: 98 without credit and a warning. 911, which
// returned the sale's one H8 before, is taken out: with 801 and 912 the
// month's credit is 140.00 + 60.00 = 200.00: PIS 2.31 + 0.99 = 3.30,
// COFINS 10.64 + 4.56 = 15.20.
TEST_F(DevolucaoLucroReal, CustomersReturnItemIsFoundByDescriptionElseTheSaleMustTell) {
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_cliente_icms")));
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_cliente_outro_codigo")));
    Executa(db.db(), "DELETE FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?", {"911"});
    const QByteArray f = Gera();
    EXPECT_EQ(Campos(Linhas(f, "|C170|1|CLI-H8_C").value(0)).mid(23, 12).join('|'),
              QStringLiteral("50|60,00|1,6500|||0,99|50|60,00|7,6000|||4,56"));
    EXPECT_EQ(Campos(Linhas(f, "|C170|2|CLI-Z1_C").value(0)).mid(23, 12).join('|'),
              QStringLiteral("98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
    ConfereCreditoDeDevolucao(f, "200,00", "3,30", "15,20");
    const QStringList avisos = TextosLog(log).filter(QStringLiteral("Devolução de venda sem crédito"));
    ASSERT_EQ(avisos.size(), 2) << TextosLog(log).join('\n').toStdString(); // 912's and CLI-Z1's
    const QStringList semPar = avisos.filter(QStringLiteral("número 914"));
    ASSERT_EQ(semPar.size(), 1);
    for (const char* parte : {"item 2 (CLI-Z1 - PRODUTO SEM PAR)", "17240211222333000181550010000009101000009108",
                              "tem itens tributados e não tributados", "Confira a venda"})
        EXPECT_TRUE(semPar[0].contains(QString::fromUtf8(parte))) << parte << "\n" << semPar[0].toStdString();
}

// The same two returns of the sale 910 in one run: 911, read first, takes
// the whole base of the sale's one H8 (100.00); 914's CLI-H8, found by its
// description on that item, finds 100.00 - 100.00 = 0.00 left: 98 without
// credit, and a warning names the sale's item and 911. The month's credit
// stays 480.00 (801's 140.00, 911's 240.00 + 100.00): PIS 7.92, COFINS
// 36.48, where the two returns together would take 160.00 of H8's 100.00.
TEST_F(DevolucaoLucroReal, ALaterReturnOfTheSameSaleItemGetsWhatIsLeft) {
    Conversoes(db.db());
    Executa(db.db(), "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {"5202", "1202"});
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_cliente_icms")));
    ImportaCaso(db.db(), Fixtures(QStringLiteral("devolucao_cliente_outro_codigo")));
    const QByteArray f = Gera();
    EXPECT_EQ(Campos(Linhas(f, "|C170|2|H8_C").filter(QStringLiteral("|1202|")).value(0)).mid(23, 12).join('|'),
              QStringLiteral("50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60"));
    EXPECT_EQ(Campos(Linhas(f, "|C170|1|CLI-H8_C").value(0)).mid(23, 12).join('|'),
              QStringLiteral("98|0,00|0,0000|||0,00|98|0,00|0,0000|||0,00"));
    ConfereCreditoDeDevolucao(f, "480,00", "7,92", "36,48");
    const QStringList avisos =
        TextosLog(log).filter(QStringLiteral("Devolução de venda sem crédito")).filter(QStringLiteral("CLI-H8"));
    ASSERT_EQ(avisos.size(), 1) << TextosLog(log).join('\n').toStdString();
    for (const char* parte : {"número 914",
                              "a base do item 2 da NF-e de venda que ela devolve (chave "
                              "17240211222333000181550010000009101000009108), 100,00, já foi "
                              "creditada à devolução 911",
                              "CST 98, sem crédito"})
        EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(parte))) << parte << "\n" << avisos[0].toStdString();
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
    PreparaMesDemonstracao(db.db());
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

// The demo month stored for the official layouts' checker: its NFS-e and
// NF-e/NFC-e imported, with the units and conversions the files need. The
// checker lives beside the repository; a clone without it skips the test,
// but where its folder is, a checker that cannot run fails it.
class VerificadorMesDemonstracao : public ::testing::Test {
protected:
    void SetUp() override {
        if (!verificador.Presente())
            GTEST_SKIP() << "o verificador " << verificador.Pasta().toStdString()
                         << " não está presente: os arquivos não foram verificados";
        ScriptedUI::current().reset();
        PreparaMesDemonstracao(db.db());
    }

    QString Verifica(const QString& arquivo, int& codigo) { return verificador.Verifica(arquivo, codigo); }

    TVerificador verificador;
    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
};

// The demo month in both regimes for a Lucro Presumido store and in the
// detailed one for a Lucro Real store: the checker finds no error in any of
// the three files, their access keys included. The Lucro Real store's
// consolidated run is refused and writes no file.
TEST_F(VerificadorMesDemonstracao, CheckerFindsNoErrorInTheThreeFiles) {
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
        int codigo = -1;
        const QString achados = Verifica(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << achados.toStdString();
        EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    }
}

// The demo month's EFD ICMS/IPI file, generated as the window's defaults
// have it for November 2026 (layout 020, profile A, no block 1601): the
// checker finds no error, its layout version and the access keys of the
// store's own NF-e and NFC-e and of the received ones included.
TEST_F(VerificadorMesDemonstracao, IcmsIpiFileInLayout020HasNoError) {
    auto opcoes = geracaoteste::Opcoes();
    opcoes.VersaoLeiaute = QStringLiteral("020 - A partir de 01/01/2026");
    opcoes.Inicio = QDate(2026, 11, 1);
    opcoes.Final = QDate(2026, 11, 30);
    opcoes.Bloco1601 = false;
    icms_ipi::TGeracaoICMSIPI g(db.db());
    ASSERT_EQ(g.Executa(opcoes, geracaoteste::Loja()), icms_ipi::TResultadoGeracao::Concluido)
        << ScriptedUI::current().texts().join('\n').toStdString();
    // every authorised document of the month is there with its key, for the checker to see
    QStringList chaves;
    for (const QString& l : Linhas(LeArquivo(g.CaminhoArquivo()), QStringLiteral("|C100|")))
        chaves << l.split(QLatin1Char('|')).value(9);
    for (const char* lado : {"entrada", "saida"}) {
        const QDir dir(QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe/") + QLatin1String(lado));
        for (const QString& nome : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            const QString xml = QString::fromUtf8(LeArquivo(dir.filePath(nome)));
            const QString cStat = QRegularExpression(QStringLiteral("<cStat>(\\d+)</cStat>")).match(xml).captured(1);
            const QString chave = QRegularExpression(QStringLiteral("<chNFe>(\\d{44})</chNFe>")).match(xml).captured(1);
            if (cStat == QLatin1String("100") || cStat == QLatin1String("150")) {
                EXPECT_TRUE(chaves.contains(chave)) << nome.toStdString() << " " << chave.toStdString();
            }
        }
    }

    int codigo = -1;
    const QString achados = Verifica(g.CaminhoArquivo(), codigo);
    EXPECT_EQ(codigo, 0) << achados.toStdString();
    EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    EXPECT_TRUE(Linhas(LeArquivo(g.CaminhoArquivo()), QStringLiteral("|0000|"))
                    .value(0)
                    .startsWith(QStringLiteral("|0000|020|")));
}

} // namespace
