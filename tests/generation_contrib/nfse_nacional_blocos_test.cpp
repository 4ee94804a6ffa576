// One service as a municipal NFS-e (ABRASF) and as an NFS-e of the national
// layout, each stored by the real NFS-e import in a database of its own: the
// detailed file gives both the same A100/A170 lines and the consolidated one
// the same F550 line.

#include "../nfse/nfseteste.h"
#include "geracao_pis_cofins_detalhada_teste.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace contribteste;
using geracaoteste::PastaPrograma;
using pis_cofins::TGeracaoPisCofins;
using pis_cofins::TResultadoGeracaoPisCofins;
using testsupport::ScriptedUI;

namespace {

const QString kNacional = QStringLiteral(QUORIX_SOURCE_DIR "/tests/data/nfse-nacional/");

// A taker whose CNPJ the layouts' checker takes (the fixtures' own has no
// valid check digits).
const QString kTomador = QStringLiteral("34567812000135");

// The month's two services to the taker on 15/03/2024, of
// 1000.00 with ISS of 50.00 at 5 %: nº 13 with the ISS withheld by the
// taker (net 950.00), nº 12 with PIS 6.50 and COFINS 30.00 withheld (net
// 963.50), the ISS not withheld.
void GravaMunicipais(const QString& pasta) {
    nfseteste::Nfse retida;
    retida.numero = QStringLiteral("13");
    retida.tomador = kTomador;
    nfseteste::Nfse federais = retida;
    federais.numero = QStringLiteral("12");
    federais.retido = 2;
    federais.liquido = QStringLiteral("963.50");
    federais.valores = QStringLiteral("<ValorPis>6.50</ValorPis><ValorCofins>30.00</ValorCofins>");
    for (const nfseteste::Nfse& n : {retida, federais}) {
        QFile f(pasta + QStringLiteral("/m") + n.numero + QStringLiteral(".xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nfseteste::Arquivo(n));
    }
}

void GravaNacionais(const QString& pasta) {
    for (const char* nome : {"imp-nfse-101-retida.xml", "imp-nfse-100.xml"}) {
        QFile de(kNacional + QLatin1String(nome));
        ASSERT_TRUE(de.open(QIODevice::ReadOnly));
        QFile para(pasta + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(para.open(QIODevice::WriteOnly));
        para.write(de.readAll().replace(nfseteste::kCnpjTomador.toLatin1(), kTomador.toLatin1()));
    }
}

struct Linhas {
    QStringList a100, a170, f550;
};

// The folder's NFS-e stored in a database of their own, then the month in
// both regimes; each file is checked.
Linhas Gera(void (*grava)(const QString&)) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb db;
    PastaPrograma programa;
    Unidades(db.db());
    QTemporaryDir caso;
    const QString pasta = caso.filePath(QStringLiteral("nfse"));
    EXPECT_TRUE(QDir().mkpath(pasta));
    grava(pasta);
    ImportaCaso(db.db(), caso.path());
    Linhas r;
    for (const int regime : {2, pis_cofins::RegimeConsolidado}) {
        auto opcoes = Opcoes(QDate(2024, 3, 1));
        opcoes.RegimeIndice = regime;
        TGeracaoPisCofins g(db.db());
        EXPECT_EQ(g.Executa(opcoes, Loja()), TResultadoGeracaoPisCofins::Concluido)
            << ScriptedUI::current().texts().join('\n').toStdString();
        const QByteArray arquivo = LeArquivo(g.CaminhoArquivo());
        if (regime == 2) {
            r.a100 = Registros(arquivo, "A100");
            r.a170 = Registros(arquivo, "A170");
        } else {
            r.f550 = Registros(arquivo, "F550");
        }
        EXPECT_EQ(LinhasForaDaAliquota(arquivo), QStringList{});
        ConfereNoVerificador(g.CaminhoArquivo());
    }
    return r;
}

// Lucro Presumido: 0.65 % and 3 % of each service's 1000.00. The withheld
// ISS stays in the document's value; the withheld PIS and COFINS are
// reported as withheld.
TEST(NFSeNacionalNosBlocos, MesmasLinhasA100A170EF550QueAMunicipal) {
    const Linhas municipal = Gera(GravaMunicipais);
    const Linhas nacional = Gera(GravaNacionais);
    const QStringList a100{
        QStringLiteral("1|0|34567812000135|00|||12||15032024|15032024|1000,00|9|0,00|1000,00|6,50|1000,00|30,00|6,50|"
                       "30,00|50,00"),
        QStringLiteral("1|0|34567812000135|00|||13||15032024|15032024|1000,00|9|0,00|1000,00|6,50|1000,00|30,00|0,00|"
                       "0,00|50,00")};
    const QString a170 = QStringLiteral(
        "1|S0934567812000135|Assessoria|1000,00|0,00|||01|1000,00|0,65|6,50|01|1000,00|3,00|30,00|3.1.01|");
    const QStringList f550{QStringLiteral(
        "2000,00|01|0,00|2000,00|0,6500|13,00|01|0,00|2000,00|3,0000|60,00|98||3.1.01|Nota de Prestação de Serviço")};
    for (const Linhas* l : {&municipal, &nacional}) {
        SCOPED_TRACE(l == &municipal ? "municipal" : "nacional");
        QStringList ordenadas = l->a100;
        ordenadas.sort();
        EXPECT_EQ(ordenadas, a100);
        EXPECT_EQ(l->a170, (QStringList{a170, a170}));
        EXPECT_EQ(l->f550, f550);
    }
    EXPECT_EQ(nacional.a100, municipal.a100);
}

} // namespace
