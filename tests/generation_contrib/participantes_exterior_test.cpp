// Parties abroad in either file: an NF-e of the store to or from a party
// without CNPJ/CPF (an export, CFOP 7101; an import the store documents with
// its own entry NF-e, CFOP 3101) names the party by a code of its own, "EX"
// followed by its idEstrangeiro or, without one, by its name in capitals
// without blanks. Each party is one 0150 under that code with its address's
// country and neither CNPJ, CPF, IE nor municipality of the IBGE table, and
// its documents' C100 carry the code. Such a party is in no state: the EFD
// ICMS/IPI file gives it no ICMS-ST settlement (E200).

#include "duas_geracoes.h"

#include "generation/comum/participante.h"
#include "support/testdb.h"
#include "support/verificador.h"

#include <QTemporaryDir>

#include <string>

using namespace contribteste;
using testsupport::ScriptedUI;

namespace {

// A party abroad as the recipient of an NF-e of the store.
struct TParteExterior {
    QByteArray idEstrangeiro; // empty: the element without a value
    QByteArray nome;
    QByteArray pais; // cPais and xPais; empty: no country in the address
};

QByteArray DestExterior(const TParteExterior& p) {
    const QByteArray id =
        p.idEstrangeiro.isEmpty() ? "<idEstrangeiro/>" : "<idEstrangeiro>" + p.idEstrangeiro + "</idEstrangeiro>";
    return "<dest>" + id + "<xNome>" + p.nome +
           "</xNome><enderDest><xLgr>Fifth Avenue</xLgr><nro>500</nro><xBairro>Midtown</xBairro><cMun>9999999</cMun>"
           "<xMun>EXTERIOR</xMun><UF>EX</UF>" +
           p.pais + "</enderDest><indIEDest>9</indIEDest></dest>";
}

// An NF-e of the store (an exit, or its own entry when `entrada`) with one
// item of `cfop` to party `p`.
QByteArray NFeExterior(const nfeteste::Modelos& modelos, int numero, bool entrada, const QByteArray& cfop,
                       const TParteExterior& p) {
    nfeteste::Documento d;
    d.nNF = numero;
    d.emitente = nfeteste::kLoja;
    d.dest = nfeteste::kCliente; // replaced below
    d.tpNF = entrada ? 0 : 1;
    QByteArray xml = modelos.monta(d);
    const qsizetype ini = xml.indexOf("<dest>");
    const qsizetype fim = xml.indexOf("</dest>") + 7;
    xml.replace(ini, fim - ini, DestExterior(p));
    xml.replace("<CFOP>5102</CFOP>", "<CFOP>" + cfop + "</CFOP>");
    xml.replace("<idDest>1</idDest>", "<idDest>3</idDest>");
    return xml;
}

const QByteArray kEstadosUnidos = "<cPais>2496</cPais><xPais>ESTADOS UNIDOS</xPais>";
const QByteArray kJapao = "<cPais>3999</cPais><xPais>JAPAO</xPais>";

// Stores the documents of `arquivos` (name, XML) through the exit import of
// the store, which stores its own entry NF-e as entries.
void Importa(QSqlDatabase db, const std::vector<std::pair<QString, QByteArray>>& arquivos) {
    QTemporaryDir pasta;
    for (const auto& [nome, xml] : arquivos)
        nfeteste::grava(pasta.filePath(nome), xml);
    nfeteste::LogMemoria log;
    importacao::TImportacaoNFe importacao(db, log);
    ASSERT_EQ(importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta.path()),
              importacao::TResultadoImportacao::Sucesso)
        << log.linhas.join('\n').toStdString();
    ASSERT_EQ(nfeteste::Gravadas(db).size(), static_cast<qsizetype>(arquivos.size()))
        << log.linhas.join('\n').toStdString();
}

// The COD_PART of each C100, in the file's order.
QStringList CodigosC100(const QByteArray& arquivo) {
    QStringList r;
    for (const QString& l : Linhas(arquivo, QStringLiteral("|C100|")))
        r << Campos(l).value(2);
    return r;
}

class ParticipantesExterior : public testing::TestWithParam<TGeracao> {};

// Two exports to one party of the United States (its idEstrangeiro) and an
// import from a Japanese one without idEstrangeiro (its name), beside a sale
// to a customer in Brazil: three 0150, each C100 with its party's code, and
// a file the official layouts' checker passes.
TEST_P(ParticipantesExterior, CadaParteUmCodigoComSeuPais) {
    const TGeracao g = GetParam();
    const bool icms = g == TGeracao::IcmsIpi;
    ScriptedUI::current().reset();
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures"));
    const TParteExterior americano{"US778899001", "Overseas Buyer Inc", kEstadosUnidos};
    const TParteExterior japones{"", "Tokyo Trading Co Ltd", kJapao};
    nfeteste::Documento venda;
    venda.nNF = 904;
    venda.emitente = nfeteste::kLoja;
    venda.dest = nfeteste::kCliente;
    Importa(db.db(), {{QStringLiteral("e901.xml"), NFeExterior(modelos, 901, false, "7101", americano)},
                      {QStringLiteral("e902.xml"), NFeExterior(modelos, 902, false, "7101", americano)},
                      {QStringLiteral("i903.xml"), NFeExterior(modelos, 903, true, "3101", japones)},
                      {QStringLiteral("v904.xml"), modelos.monta(venda)}});

    geracaoteste::LogGeracao log;
    const QString caminho = GeraMes(g, db.db(), log, {}, OpcoesIcmsDoPeriodo());
    ASSERT_FALSE(caminho.isEmpty());
    const QByteArray arquivo = LeArquivo(caminho);

    // COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE, COD_MUN, SUFRAMA, END, NUM,
    // COMPL, BAIRRO; the EFD ICMS/IPI file writes a municipality abroad as
    // 9999999, the EFD-Contribuições file leaves it empty.
    const QString municipio = icms ? QStringLiteral("9999999") : QString();
    const QStringList esperadas{
        QStringLiteral("|0150|EXUS778899001|Overseas Buyer Inc|2496||||%1||Fifth Avenue|500||Midtown|").arg(municipio),
        QStringLiteral("|0150|EXTOKYOTRADINGCOLTD|Tokyo Trading Co Ltd|3999||||%1||Fifth Avenue|500||Midtown|")
            .arg(municipio),
        QStringLiteral("|0150|07526557000100|Empresa 0752 Ltda|1058|07526557000100|||1702109||Avenida B|200||Setor "
                       "Norte|")};
    EXPECT_EQ(Linhas(arquivo, QStringLiteral("|0150|")), esperadas) << arquivo.toStdString();
    QStringList codigos = CodigosC100(arquivo);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("07526557000100"), QStringLiteral("EXTOKYOTRADINGCOLTD"),
                                    QStringLiteral("EXUS778899001"), QStringLiteral("EXUS778899001")}))
        << arquivo.toStdString();
    EXPECT_TRUE(TextosLog(log).filter(QStringLiteral("Atenção!")).isEmpty()) << TextosLog(log).join('\n').toStdString();
    // No state abroad has an ICMS-ST settlement of its own.
    EXPECT_TRUE(Linhas(arquivo, QStringLiteral("|E200|EX|")).isEmpty()) << arquivo.toStdString();

    const testsupport::TVerificador verificador;
    if (verificador.Presente()) {
        int codigo = -1;
        const QString achados = verificador.Verifica(caminho, codigo);
        EXPECT_EQ(codigo, 0) << achados.toStdString();
        EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    }
}

// A party abroad whose address gives no country (the reader takes Brazil
// for it): its 0150 is written without COD_PAIS, and the log says so.
TEST_P(ParticipantesExterior, SemPaisNoEnderecoAvisa) {
    const TGeracao g = GetParam();
    ScriptedUI::current().reset();
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    const nfeteste::Modelos modelos(QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures"));
    Importa(db.db(),
            {{QStringLiteral("e905.xml"), NFeExterior(modelos, 905, false, "7101", {"AR20123", "Pampa SA", ""})}});

    geracaoteste::LogGeracao log;
    const QString caminho = GeraMes(g, db.db(), log, {}, OpcoesIcmsDoPeriodo());
    ASSERT_FALSE(caminho.isEmpty());
    const QStringList linhas = Linhas(LeArquivo(caminho), QStringLiteral("|0150|"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(Campos(linhas[0]).mid(0, 6), (QStringList{QStringLiteral("EXAR20123"), QStringLiteral("Pampa SA"),
                                                        QString(), QString(), QString(), QString()}));
    EXPECT_EQ(TextosLog(log).count(QStringLiteral(
                  "- Atenção! O participante EXAR20123 (Pampa SA) está no exterior e o documento não informa o país: "
                  "o registro 0150 foi gravado sem o código do país. Informe-o no arquivo antes de transmiti-lo.")),
              1)
        << TextosLog(log).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Geracoes, ParticipantesExterior, testing::Values(TGeracao::IcmsIpi, TGeracao::PisCofins),
                         [](const testing::TestParamInfo<TGeracao>& i) { return NomeGeracao(i.param); });

// The code of a party, one rule for the NF-e's parties and the NFS-e's takers.
TEST(CodigoParticipante, DocumentoOuExterior) {
    const QString longo(70, QLatin1Char('9'));
    struct TCaso {
        const char* nome;
        QString cnpjCpf;
        QStringList estrangeiro;
        QString razao;
        QString codigo;
    } casos[] = {
        {"cnpj",
         QStringLiteral("07526557000100"),
         {QStringLiteral("X1")},
         QStringLiteral("A"),
         QStringLiteral("07526557000100")},
        {"cpf entre brancos", QStringLiteral(" 52998224725 "), {}, QStringLiteral("A"), QStringLiteral("52998224725")},
        {"identificação estrangeira",
         QString(),
         {QStringLiteral(" US778899001 ")},
         QStringLiteral("A"),
         QStringLiteral("EXUS778899001")},
        {"a primeira dada",
         QString(),
         {QStringLiteral(" "), QStringLiteral("P123")},
         QStringLiteral("A"),
         QStringLiteral("EXP123")},
        {"nome",
         QString(),
         {QString()},
         QStringLiteral("Tokyo Trading|Co\tLtd\n"),
         QStringLiteral("EXTOKYOTRADINGCOLTD")},
        {"até 60", QString(), {longo}, QString(), QStringLiteral("EX") + QString(58, QLatin1Char('9'))},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(geracao::CodigoParticipante(c.cnpjCpf, c.estrangeiro, c.razao), c.codigo) << c.nome;
}

} // namespace
