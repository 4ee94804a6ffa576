// The consolidated EFD-Contribuições file of a real month of a Lucro
// Presumido store (the "mes_presumido" fixtures, stored by the real imports
// into a real embedded Firebird database): every F550, 1900 and block M
// figure against the figures worked out here from the fixtures' own XML
// under the receipt rules, the references and the order of the whole file,
// block 0 and block I, and the log of the store's empty codes.

#include "geracao_pis_cofins_teste.h"

#include "platform/funcoes.h"
#include "support/testdb.h"

#include <QDir>
#include <QXmlStreamReader>

#include <map>

using namespace contribteste;
using geracaoteste::LogGeracao;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

// ---- the fixtures' XML as the test reads it ----------------------------------

struct TItemXml {
    QString cfop;
    QString cstPis;
    QString cstCofins;
    double vProd = 0;
    double vDesc = 0;
};

struct TDocumentoXml {
    QString arquivo;
    QHash<QString, QString> campos; // the first text of each element
    bool exterior = false;          // a taker's EnderecoExterior
    QList<TItemXml> itens;

    QString campo(const char* nome) const { return campos.value(QLatin1String(nome)); }
    double valor(const char* nome) const { return campo(nome).toDouble(); }
};

TDocumentoXml LeDocumento(const QString& arquivo) {
    TDocumentoXml d;
    d.arquivo = arquivo;
    QXmlStreamReader x(XmlDoMes(arquivo));
    QStringList abertos; // the elements open at this point
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            abertos << x.name().toString();
            if (abertos.last() == QLatin1String("det"))
                d.itens.append(TItemXml{});
            if (abertos.last() == QLatin1String("EnderecoExterior"))
                d.exterior = true;
        } else if (x.isEndElement()) {
            abertos.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace() && !abertos.isEmpty()) {
            const QString& nome = abertos.last();
            const QString texto = x.text().toString();
            if (!abertos.contains(QLatin1String("det"))) {
                if (!d.campos.contains(nome))
                    d.campos.insert(nome, texto);
                continue;
            }
            TItemXml& it = d.itens.last();
            if (nome == QLatin1String("CST") && abertos.contains(QLatin1String("PIS")))
                it.cstPis = texto;
            else if (nome == QLatin1String("CST") && abertos.contains(QLatin1String("COFINS")))
                it.cstCofins = texto;
            else if (nome == QLatin1String("CFOP"))
                it.cfop = texto;
            else if (nome == QLatin1String("vProd"))
                it.vProd = texto.toDouble();
            else if (nome == QLatin1String("vDesc"))
                it.vDesc = texto.toDouble();
        }
    }
    EXPECT_FALSE(x.hasError()) << arquivo.toStdString();
    return d;
}

QList<TDocumentoXml> LePasta(const char* pasta) {
    QList<TDocumentoXml> r;
    const QDir dir(PastaMesPresumido() + QLatin1Char('/') + QLatin1String(pasta));
    for (const QString& f : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        r << LeDocumento(QLatin1String(pasta) + QLatin1Char('/') + f);
    return r;
}

// ---- the rules, worked out by hand over those documents ----------------------

// Issued items that bear no revenue: returns and annulments, and the CFOPs
// always left out (of which this month has 1202).
bool SemReceita(const TDocumentoXml& d, const TItemXml& it) {
    static const QSet<int> devolucoes = [] {
        QSet<int> s;
        for (int c : {5201, 5202, 5503, 5553, 5555, 5556, 5918, 5919})
            s << c << c + 1000;
        for (int c = 5205; c <= 5210; ++c)
            s << c << c + 1000;
        for (int c = 5410; c <= 5413; ++c)
            s << c << c + 1000;
        for (int c = 5660; c <= 5662; ++c)
            s << c << c + 1000;
        for (int c : {7201, 7202, 7210, 7211, 7553, 7556})
            s << c;
        return s;
    }();
    return d.campo("finNFe") == QLatin1String("4") || devolucoes.contains(it.cfop.toInt()) ||
           it.cfop == QLatin1String("1202");
}

bool SemBase(const QString& cst) {
    return QStringList{"04", "06", "07", "08", "09", "49"}.contains(cst);
}

struct TGrupo {
    QString cstPis, cstCofins, modelo, cfop, serie, info;
    double receita = 0, desconto = 0, base = 0;
    double aliqPis = 0, aliqCofins = 0;
    int documentos = 0;
    QString ultimo; // the last document counted
};

struct TMes {
    QList<TGrupo> f550;                      // in the order the file takes them
    QList<TGrupo> g1900;                     // the same with the series
    std::map<QString, int> canceladas;       // "model|series": count
    std::map<QString, int> denegadas;        // "model|series": count
    double receitaTributada = 0;             // gross taxed receipts
    double base = 0;                         // their bases
    std::map<QString, double> semIncidencia; // code: receipts
    double exportacaoServicos = 0;
};

double R2(double v) {
    return platform::RoundABNT(v, 2);
}

TGrupo Chave(const QString& cstPis, const QString& cstCofins, const QString& modelo, const QString& cfop,
             const QString& serie, const QString& info) {
    TGrupo g;
    g.cstPis = cstPis;
    g.cstCofins = cstCofins;
    g.modelo = modelo;
    g.cfop = cfop;
    g.serie = serie;
    g.info = info;
    return g;
}

TGrupo& Grupo(QList<TGrupo>& lista, const TGrupo& chave, bool comSerie) {
    for (TGrupo& g : lista)
        if (g.cstPis == chave.cstPis && g.cstCofins == chave.cstCofins && g.modelo == chave.modelo &&
            g.cfop == chave.cfop && (!comSerie || g.serie == chave.serie))
            return g;
    lista << chave;
    return lista.last();
}

// The month as the stored documents give it: the issued NF-e/NFC-e first,
// then the NFS-e (the order of the imports); a second copy of an NFS-e is
// stored once; an entry the store issued is stored as an entry.
TMes CalculaMes() {
    TMes m;
    for (const TDocumentoXml& d : LePasta("saida")) {
        if (d.campo("tpNF") == QLatin1String("0"))
            continue;
        const QString chaveSerie = d.campo("mod") + QLatin1Char('|') + d.campo("serie");
        const QString cStat = d.campo("cStat");
        if (cStat == QLatin1String("101")) {
            ++m.canceladas[chaveSerie];
            continue;
        }
        if (cStat == QLatin1String("110")) {
            ++m.denegadas[chaveSerie];
            continue;
        }
        for (const TItemXml& it : d.itens) {
            if (SemReceita(d, it))
                continue;
            const double v = R2(it.vProd - it.vDesc);
            const bool semBase = SemBase(it.cstPis) || SemBase(it.cstCofins);
            const TGrupo chave = Chave(it.cstPis, it.cstCofins, d.campo("mod"), it.cfop, d.campo("serie"),
                                       QStringLiteral("Nota Fiscal de Venda / Devolução"));
            TGrupo& f = Grupo(m.f550, chave, false);
            f.receita = R2(f.receita + v);
            if (!semBase) {
                f.base = R2(f.base + v);
                f.aliqPis = 0.65;
                f.aliqCofins = 3;
            }
            TGrupo& g = Grupo(m.g1900, chave, true);
            g.receita = R2(g.receita + v);
            if (g.ultimo != d.campo("nNF"))
                ++g.documentos;
            g.ultimo = d.campo("nNF");
        }
    }
    QSet<QString> vistas;
    for (const TDocumentoXml& d : LePasta("nfse")) {
        if (vistas.contains(d.campo("Numero")))
            continue;
        vistas << d.campo("Numero");
        if (d.campo("Status") == QLatin1String("2")) {
            ++m.canceladas[QStringLiteral("98|")];
            continue;
        }
        const bool exportacao = d.exterior || d.campo("ExigibilidadeISS") == QLatin1String("4");
        const QString cst = exportacao ? QStringLiteral("08") : QStringLiteral("01");
        const TGrupo chave =
            Chave(cst, cst, QStringLiteral("98"), QString(), QString(), QStringLiteral("Nota de Prestação de Serviço"));
        const double servicos = d.valor("ValorServicos");
        const double desconto = d.valor("DescontoIncondicionado");
        TGrupo& f = Grupo(m.f550, chave, false);
        f.receita = R2(f.receita + servicos);
        if (!exportacao) {
            f.desconto = R2(f.desconto + desconto);
            f.base = R2(f.base + servicos - desconto);
            f.aliqPis = 0.65;
            f.aliqCofins = 3;
        } else {
            m.exportacaoServicos = R2(m.exportacaoServicos + servicos);
        }
        TGrupo& g = Grupo(m.g1900, chave, true);
        g.receita = R2(g.receita + servicos);
        ++g.documentos;
    }
    for (const TGrupo& f : m.f550) {
        if (!SemBase(f.cstPis)) {
            m.receitaTributada = R2(m.receitaTributada + f.receita);
            m.base = R2(m.base + f.base);
        } else if (f.cstPis != QLatin1String("49")) {
            m.semIncidencia[f.cstPis] = R2(m.semIncidencia[f.cstPis] + f.receita);
        }
    }
    return m;
}

// An amount as the file writes it: two decimals with a comma.
QString V(double v) {
    return QString::number(R2(v), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}
QString Aliq(double v) {
    return QString::number(v, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

class MesConsolidado : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        ImportaMesPresumido(db.db());
    }

    QByteArray Gera(const pis_cofins::TLojaGeracaoPisCofins& loja = Loja(),
                    pis_cofins::TOpcoesGeracaoPisCofins opcoes = Opcoes(kMesPresumido)) {
        TGeracaoPisCofins g(db.db(), &log);
        EXPECT_EQ(g.Executa(opcoes, loja), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        return LeArquivo(TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') +
                         TGeracaoPisCofins::NomeArquivo(opcoes.Inicio));
    }

    // The fields of the registers `reg` of the file, each line joined by "|".
    static QStringList Registros(const QByteArray& arquivo, const char* reg) {
        QStringList r;
        for (const QString& l : Linhas(arquivo, QStringLiteral("|") + QLatin1String(reg) + QStringLiteral("|")))
            r << Campos(l).join(QLatin1Char('|'));
        return r;
    }

    testsupport::FirebirdTestDb db;
    PastaPrograma pasta;
    LogGeracao log;
};

// The figures worked out from the XML: what the month holds, said by hand, so
// that the working-out itself is checked too.
TEST_F(MesConsolidado, TheRulesOverTheFixturesGiveTheMonthsFigures) {
    const TMes m = CalculaMes();
    // NFS-e 201 (1000.00, ISS withheld), 202 (2000.00, federal taxes
    // withheld), 203 (500.00 less 40.00 unconditional), 204 (300.00, the
    // conditional discount and the deductions kept); 206 abroad (800.00)
    ASSERT_EQ(m.f550.size(), 5);
    EXPECT_EQ(m.f550[3].receita, 3800.00);
    EXPECT_EQ(m.f550[3].desconto, 40.00);
    EXPECT_EQ(m.f550[3].base, 3760.00);
    EXPECT_EQ(m.exportacaoServicos, 800.00);
    // NFC-e 301: 120.00 less 20.00 of "01", 30.00 of "04", 45.00 of "06"
    EXPECT_EQ(m.receitaTributada, 3900.00);
    EXPECT_EQ(m.base, 3860.00);
    EXPECT_EQ(m.semIncidencia, (std::map<QString, double>{{"04", 30.0}, {"06", 45.0}, {"08", 800.0}}));
    EXPECT_EQ(m.canceladas, (std::map<QString, int>{{"65|1", 1}, {"98|", 1}}));
    EXPECT_EQ(m.denegadas, (std::map<QString, int>{{"65|1", 1}}));
}

TEST_F(MesConsolidado, EveryReceiptFigureFollowsTheRules) {
    const TMes m = CalculaMes();
    const QByteArray arquivo = Gera();
    ASSERT_FALSE(arquivo.isEmpty());
    const QString cnpj = Loja().CNPJ_COMPLETO;
    const QString conta = Loja().CODCONTA_CONTABIL_COMPLETO;

    QStringList f550;
    for (const TGrupo& g : m.f550) {
        const QString info = g.info;
        f550 << QStringList{V(g.receita),           g.cstPis,    V(g.desconto), V(g.base), Aliq(g.aliqPis),
                            V(g.base * 0.65 / 100), g.cstCofins, V(g.desconto), V(g.base), Aliq(g.aliqCofins),
                            V(g.base * 3 / 100),    g.modelo,    g.cfop,        conta,     info}
                    .join(QLatin1Char('|'));
    }
    EXPECT_EQ(Registros(arquivo, "F550").join('\n').toStdString(), f550.join('\n').toStdString());

    QStringList r1900;
    for (const TGrupo& g : m.g1900)
        r1900
            << QStringList{cnpj,     g.modelo,    g.serie, QString(), "00", V(g.receita), QString::number(g.documentos),
                           g.cstPis, g.cstCofins, g.cfop,  g.info,    conta}
                   .join(QLatin1Char('|'));
    // the cancelled ("02") and the denied ("99") by model and series, in
    // that order within a series; NFS-e without a series
    std::map<std::pair<QString, QString>, QString> situacoes;
    for (const auto& [chave, n] : m.canceladas)
        situacoes[{chave, "02"}] = QString::number(n);
    for (const auto& [chave, n] : m.denegadas)
        situacoes[{chave, "99"}] = QString::number(n);
    for (const auto& [chave, n] : situacoes) {
        const QString modelo = chave.first.section('|', 0, 0);
        const QString info = modelo == QLatin1String("98")         ? QStringLiteral("Nota de Serviço Cancelada")
                             : chave.second == QLatin1String("99") ? QStringLiteral("Nota Fiscal Denegada")
                                                                   : QStringLiteral("Nota Fiscal Cancelada");
        r1900 << QStringList{cnpj,      modelo,       chave.first.section('|', 1),
                             QString(), chave.second, "0,00",
                             n,         QString(),    QString(),
                             QString(), info,         conta}
                     .join(QLatin1Char('|'));
    }
    EXPECT_EQ(Registros(arquivo, "1900").join('\n').toStdString(), r1900.join('\n').toStdString());

    // Block M: the gross taxed receipts, their base and the contributions;
    // the receipts without incidence by code with their natures (the
    // store's codes for "04", "219" for "06", the export of services "402").
    const double pis = m.base * 0.65 / 100;
    const double cofins = m.base * 3 / 100;
    const QString totais = "0,00|0,00|0,00|0,00|0,00|0,00|0,00|%1|0,00|0,00|%1|%1";
    const QString contribuicao = "51|%1|%2|0,00|0,00|%2|%3|0,000||%4|0,00|0,00|0,00|0,00|%4";
    const QMap<QString, QString> natPis{
        {"04", Loja().CODIGO_NATUREZA_RECEITA_REGISTRO_M410}, {"06", "219"}, {"08", "402"}};
    const QMap<QString, QString> natCofins{
        {"04", Loja().CODIGO_NATUREZA_RECEITA_REGISTRO_M810}, {"06", "219"}, {"08", "402"}};
    QStringList m400, m410, m800, m810;
    for (const auto& [cst, v] : m.semIncidencia) {
        m400 << cst + "|" + V(v) + "|" + conta + "|";
        m410 << natPis.value(cst) + "|" + V(v) + "|" + conta + "|";
        m800 << cst + "|" + V(v) + "|" + conta + "|";
        m810 << natCofins.value(cst) + "|" + V(v) + "|" + conta + "|";
    }
    struct Caso {
        const char* reg;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"M200", {totais.arg(V(pis))}},
        {"M205", {"12|" + Loja().CODIGO_RECEITA_REGISTRO_M205 + "|" + V(pis)}},
        {"M210", {contribuicao.arg(V(m.receitaTributada), V(m.base), Aliq(0.65), V(pis))}},
        {"M400", m400},
        {"M410", m410},
        {"M600", {totais.arg(V(cofins))}},
        {"M605", {"12|" + Loja().CODIGO_RECEITA_REGISTRO_M605 + "|" + V(cofins)}},
        {"M610", {contribuicao.arg(V(m.receitaTributada), V(m.base), Aliq(3), V(cofins))}},
        {"M800", m800},
        {"M810", m810},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Registros(arquivo, c.reg).join('\n').toStdString(), c.linhas.join('\n').toStdString()) << c.reg;
    EXPECT_EQ(TextosLog(log),
              (QStringList{kInicio} + AvisosAliquotaZero(V(m.semIncidencia.at(QStringLiteral("06")))) +
               QStringList{kFim + QStringLiteral(" (11 documentos no arquivo): 2 avisos (linhas \"Atenção!\" acima)"),
                           Gravado(kMesPresumido)}));
}

// 0110 of Lucro Presumido in the consolidated regime and block I empty. The
// receipts' records (F550, 1900, M400/M410, M800/M810) name the store's
// account, declared in 0500; or the text of a store dispensed from the
// digital bookkeeping, as the company window stores it, without a 0500; a
// store with neither is told once in the log what the validator refuses.
TEST_F(MesConsolidado, BlockZeroAndBlockIAndTheAccountTheRecordsName) {
    const QString dispensa = QStringLiteral("Dispensa de ECD - IN RFB nº 1.774/2017");
    const struct {
        QString campo; // the store's account field
        QString conta; // COD_CTA of the records
        bool r0500;
    } casos[] = {{QStringLiteral("3.1.01"), QStringLiteral("3.1.01"), true},
                 {dispensa.toUpper(), dispensa, false},
                 {QString(), QString(), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        log.linhas.clear();
        pis_cofins::TLojaGeracaoPisCofins loja = Loja();
        loja.CODCONTA_CONTABIL_COMPLETO = c.campo;
        const QByteArray arquivo = Gera(loja);
        ASSERT_FALSE(arquivo.isEmpty());
        EXPECT_EQ(Registros(arquivo, "0110"), QStringList{"2||1|2"});
        EXPECT_EQ(Registros(arquivo, "0500").size(), c.r0500 ? 1 : 0);
        int nomeados = 0;
        for (const char* reg : {"F550", "1900", "M400", "M410", "M800", "M810"}) {
            const QStringList linhas = Registros(arquivo, reg);
            EXPECT_FALSE(linhas.isEmpty()) << reg;
            for (const QString& l : linhas) {
                EXPECT_EQ(l.split('|').value(CamposDeConta().value(QString::fromLatin1(reg))), c.conta) << reg;
                ++nomeados;
            }
        }
        EXPECT_GT(nomeados, 10);
        EXPECT_EQ(Linhas(arquivo, QStringLiteral("|I")), (QStringList{"|I001|1|", "|I990|2|"}));
        EXPECT_EQ(ConfereReferenciasEOrdem(arquivo).join('\n').toStdString(), "");
        const QStringList todas = Linhas(arquivo);
        EXPECT_EQ(todas.last(), QStringLiteral("|9999|%1|").arg(todas.size()));
        const QStringList aviso = TextosLog(log).filter(QStringLiteral("o validador recusa os registros de receita"));
        EXPECT_EQ(aviso.size(), c.campo.isEmpty() ? 1 : 0);
        if (!aviso.isEmpty()) {
            EXPECT_TRUE(aviso[0].contains(dispensa)) << aviso[0].toStdString();
        }
    }
}

// The store without its block M codes: the file is written with them empty
// and the log names each one and the window where it is set; its end line
// says how many warnings the run logged.
TEST_F(MesConsolidado, EmptyStoreCodesOfBlockMAreLogged) {
    pis_cofins::TLojaGeracaoPisCofins loja = Loja();
    loja.CODIGO_RECEITA_REGISTRO_M205.clear();
    loja.CODIGO_RECEITA_REGISTRO_M605.clear();
    loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M410.clear();
    loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M810.clear();
    const QByteArray arquivo = Gera(loja);
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(Registros(arquivo, "M205").size(), 1);
    EXPECT_EQ(Registros(arquivo, "M410").value(0), QStringLiteral("|30,00|3.1.01|"));
    const QString janela = QStringLiteral("informe-o em \"Configurar Empresa\"");
    const QStringList textos = TextosLog(log);
    EXPECT_EQ(textos.filter(janela).size(), 2) << textos.join('\n').toStdString();
    EXPECT_EQ(textos.filter("registro M205").size(), 1);
    EXPECT_EQ(textos.filter("registro M605").size(), 1);
    EXPECT_EQ(textos.filter("Código Natureza da Receita no M410 em branco").size(), 1)
        << textos.join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(textos.filter("Código Natureza da Receita no M810 em branco").size(), 1);
    EXPECT_EQ(textos.filter("\"Configurar Empresa\"").size(), 4);
    EXPECT_EQ(textos.mid(textos.size() - 2),
              (QStringList{kFim + QStringLiteral(" (11 documentos no arquivo): 6 avisos (linhas \"Atenção!\" acima)"),
                           Gravado(kMesPresumido)}));
}

// A receipt of a code without incidence whose nature no rule gives (exempt
// goods, "07") reaches M400/M800 with its own code; its M410/M810 takes the
// generic nature 999 of the exemptions' table and the log names the code and
// the amount.
TEST_F(MesConsolidado, UnknownNatureTakesTheGenericCode) {
    ImportaCaso(db.db(), Fixtures(QStringLiteral("sem_natureza")));
    const QByteArray arquivo = Gera();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(Registros(arquivo, "M400").contains(QStringLiteral("07|45,00|3.1.01|")));
    EXPECT_TRUE(Registros(arquivo, "M800").contains(QStringLiteral("07|45,00|3.1.01|")));
    EXPECT_TRUE(Registros(arquivo, "M410").contains(QStringLiteral("999|45,00|3.1.01|")));
    EXPECT_TRUE(Registros(arquivo, "M810").contains(QStringLiteral("999|45,00|3.1.01|")));
    const QStringList textos = TextosLog(log).filter("CST 07: a receita de 45,00");
    ASSERT_EQ(textos.size(), 2) << TextosLog(log).join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(textos[0].contains("registro M410") && textos[0].contains("999 (tabela 4.3.14)"));
    EXPECT_TRUE(textos[1].contains("registro M810"));
}

} // namespace
