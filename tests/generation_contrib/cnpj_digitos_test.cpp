// A CNPJ or CPF whose check digits do not match in block 0 of either file
// (the store's CNPJ in 0000, and in the EFD-Contribuições 0140 too; the
// accounting office's CNPJ and the accountant's CPF in 0100; a participant's
// CNPJ or CPF in 0150), through the whole run: the file is still written with
// it, and the log gets an "Atenção!" line naming the register and the
// number, counted in the end line as every warning and quoted in the end box
// (the EFD ICMS/IPI run's warning of its layout, which keeps the file from
// being transmitted, before it). The check is the writers' own
// (sped::funChecaCNPJ, the alphanumeric CNPJ included; sped::funChecaCPF).

#include "duas_geracoes.h"

#include "support/testdb.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

using namespace contribteste;
using testsupport::ScriptedUI;

namespace {

// The demo store's 11.222.333/0001-81 with its last digit changed.
// 99.888.777/0001-66: the weights 5 4 3 2 9 8 7 6 5 4 3 2 on 998887770001
// give 342, 342 mod 11 = 1, a first digit 0; with it, 6 5 4 3 2 9 8 7 6 5 4
// 3 2 on 9988877700010 give 342 again, a second digit 0: "00" is due.
// AB123CD4000105 (A 17, B 18, C 19, D 20: each letter its code minus 48):
// 85+72+3+4+27+152+140+24+0+0+0+2 = 509, 509 mod 11 = 3, first digit 8;
// 102+90+4+6+6+171+160+28+0+0+0+3+16 = 586, 586 mod 11 = 3, second digit 8:
// "88" is due.
// 529.982.247-26, the test accountant's 529.982.247-25 with its last digit
// changed: the weights 10 to 2 on 529982247 give 295, 295 mod 11 = 9, a
// first digit 11 - 9 = 2; the weights 11 to 2 on 5299822472 give 347,
// 347 mod 11 = 6, a second digit 11 - 6 = 5: "25" is due.
const QString kLojaErrada = QStringLiteral("11222333000180");
const QString kEscritorioErrado = QStringLiteral("AB123CD4000105");
const QString kClienteErrado = QStringLiteral("99888777000166");
const QString kCpfErrado = QStringLiteral("52998224726");

struct TCasoCnpj {
    std::string nome;
    TGeracao geracao;
    TDocumentosLoja documentos;
    QString cliente;       // a sale of the store to this CNPJ/CPF, stored; empty: none
    QString aviso;         // the log's line
    QString registro;      // the file's register that carries the number
    QString cnpjNoArquivo; // as the file writes it
};

void PrintTo(const TCasoCnpj& c, std::ostream* os) {
    *os << c.nome;
}

const QString kCorrecaoRetaguarda = QStringLiteral(
    "Corrija-o no cadastro da loja no Quorix Retaguarda, escolha a loja de novo e gere o arquivo novamente.");

std::vector<TCasoCnpj> Casos() {
    const QString avisoLoja = QStringLiteral("- Atenção! CNPJ 11222333000180 %1 (a empresa) com dígitos "
                                             "verificadores que não conferem: o validador recusa o arquivo. ") +
                              kCorrecaoRetaguarda;
    const QString avisoEscritorio =
        QStringLiteral("- Atenção! CNPJ AB123CD4000105 do registro 0100 (o escritório de contabilidade) com dígitos "
                       "verificadores que não conferem: o validador recusa o arquivo. ") +
        kCorrecaoRetaguarda;
    const QString avisoContador = QStringLiteral("- Atenção! CPF 52998224726 do registro 0100 (o contador) com dígitos "
                                                 "verificadores que não conferem: o validador recusa o arquivo. ") +
                                  kCorrecaoRetaguarda;
    const QString avisoCliente = QStringLiteral(
        "- Atenção! CNPJ 99888777000166 do registro 0150 (o participante 99888777000166, Empresa 9988 Ltda) com "
        "dígitos verificadores que não conferem: o validador recusa o arquivo. O CNPJ vem do XML importado: confira "
        "o documento desse participante.");
    const QString avisoClienteCpf = QStringLiteral(
        "- Atenção! CPF 52998224726 do registro 0150 (o participante 52998224726, Empresa 5299 Ltda) com "
        "dígitos verificadores que não conferem: o validador recusa o arquivo. O CPF vem do XML importado: confira "
        "o documento desse participante.");
    std::vector<TCasoCnpj> casos;
    for (TGeracao g : {TGeracao::IcmsIpi, TGeracao::PisCofins}) {
        const bool icms = g == TGeracao::IcmsIpi;
        // A case of `g`: the register, the number it writes and the warning.
        const auto caso = [&](const char* nome, const QString& registro, const QString& cnpj, const QString& aviso) {
            TCasoCnpj c;
            c.nome = NomeGeracao(g) + '_' + nome;
            c.geracao = g;
            c.registro = registro;
            c.cnpjNoArquivo = cnpj;
            c.aviso = aviso;
            return c;
        };
        TCasoCnpj loja = caso(
            "loja", icms ? QStringLiteral("0000") : QStringLiteral("0140"), kLojaErrada,
            avisoLoja.arg(icms ? QStringLiteral("do registro 0000") : QStringLiteral("dos registros 0000 e 0140")));
        loja.documentos.cnpjLoja = kLojaErrada;
        casos.push_back(loja);
        TCasoCnpj escritorio =
            caso("escritorio_alfanumerico", QStringLiteral("0100"), kEscritorioErrado, avisoEscritorio);
        escritorio.documentos.cnpjEscritorio = kEscritorioErrado;
        casos.push_back(escritorio);
        TCasoCnpj contador = caso("contador_cpf", QStringLiteral("0100"), kCpfErrado, avisoContador);
        contador.documentos.cpfContador = QStringLiteral("529.982.247-26");
        casos.push_back(contador);
        TCasoCnpj cliente = caso("participante", QStringLiteral("0150"), kClienteErrado, avisoCliente);
        cliente.cliente = kClienteErrado;
        casos.push_back(cliente);
        TCasoCnpj clienteCpf = caso("participante_cpf", QStringLiteral("0150"), kCpfErrado, avisoClienteCpf);
        clienteCpf.cliente = kCpfErrado;
        casos.push_back(clienteCpf);
    }
    return casos;
}

class CnpjComDigitosErrados : public testing::TestWithParam<TCasoCnpj> {};

TEST_P(CnpjComDigitosErrados, AvisoNomeiaORegistroEOArquivoEGravado) {
    const TCasoCnpj& c = GetParam();
    ScriptedUI::current().reset();
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    if (!c.cliente.isEmpty()) {
        QTemporaryDir pasta;
        const nfeteste::Modelos modelos(QStringLiteral(QUORIX_SOURCE_DIR "/tests/imports/fixtures"));
        nfeteste::Documento venda;
        venda.nNF = 801;
        venda.emitente = nfeteste::kLoja;
        venda.dest = c.cliente;
        nfeteste::grava(pasta.filePath(QStringLiteral("venda.xml")), modelos.monta(venda));
        nfeteste::LogMemoria log;
        importacao::TImportacaoNFe importacao(db.db(), log);
        ASSERT_EQ(importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {1, nfeteste::kLoja}, pasta.path()),
                  importacao::TResultadoImportacao::Sucesso)
            << log.linhas.join('\n').toStdString();
    }

    ScriptedUI::current().reset(); // the import's own box
    geracaoteste::LogGeracao log;
    const QString arquivo = GeraMes(c.geracao, db.db(), log, c.documentos);
    ASSERT_FALSE(arquivo.isEmpty());
    const QString processo = ProcessoGeracao(c.geracao);

    // The file is written, the CNPJ in it as it was read.
    const QStringList linhas = Linhas(LeArquivo(arquivo));
    EXPECT_TRUE(std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& l) {
        return l.startsWith(u'|' + c.registro + u'|') && l.contains(u'|' + c.cnpjNoArquivo + u'|');
    })) << linhas.join('\n').toStdString();

    // The warning once; the end line counts every warning of the log, it
    // among them.
    const QStringList textos = TextosLog(log);
    EXPECT_EQ(textos.count(c.aviso), 1) << textos.join('\n').toStdString();
    const qsizetype avisos = textos.filter(QRegularExpression(QStringLiteral("^- Atenção! "))).size();
    ASSERT_GE(avisos, 1);
    ASSERT_GE(textos.size(), 2);
    // the sale is the case's only document; without it the month is empty
    // and the run warns of that too
    const bool vazio = c.cliente.isEmpty();
    EXPECT_EQ(textos.at(textos.size() - 2),
              QStringLiteral("- Processo concluído... %1 (%2 no arquivo): %3 (linhas \"Atenção!\" acima)")
                  .arg(processo, vazio ? QStringLiteral("0 documentos") : QStringLiteral("1 documento"),
                       avisos == 1 ? QStringLiteral("1 aviso") : QStringLiteral("%1 avisos").arg(avisos)));
    // The other numbers of the case are right: no other such line.
    EXPECT_EQ(textos.filter(QStringLiteral("com dígitos verificadores que não conferem")).size(), 1)
        << textos.join('\n').toStdString();

    // The end box quotes it. The EFD ICMS/IPI run of January 2024 in layout
    // 017 warns of its layout too: that warning comes first, and the box
    // does not ask to check a file that cannot be transmitted.
    const QString noArquivo = "Arquivo gravado em: " + QDir::toNativeSeparators(arquivo) + "\n\n";
    const bool icms = c.geracao == TGeracao::IcmsIpi;
    QStringList citados;
    if (icms)
        citados << icms_ipi::TGeracaoICMSIPI::AvisoLeiaute(geracaoteste::Opcoes().VersaoLeiaute,
                                                           geracaoteste::Opcoes().Inicio);
    citados << c.aviso.mid(2);
    if (vazio)
        citados << geracao::AvisoArquivoSemDocumentos();
    const qsizetype n = citados.size();
    EXPECT_EQ(avisos, n);
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{noArquivo + citados.join(QStringLiteral("\n\n")) + "\n\nA geração registrou " +
                          (n == 1 ? QStringLiteral("1 aviso") : QStringLiteral("%1 avisos").arg(n)) +
                          " na aba Mensagens" +
                          (icms     ? QStringLiteral(".")
                           : n == 1 ? QStringLiteral(": confira-o antes de transmitir o arquivo.")
                                    : QStringLiteral(": confira-os antes de transmitir o arquivo."))});
}

INSTANTIATE_TEST_SUITE_P(Registros, CnpjComDigitosErrados, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<TCasoCnpj>& i) { return i.param.nome; });

// The check is the writers' one: the alphanumeric CNPJ of the accounting
// office with its right digits gives no warning in either file.
TEST(CnpjComDigitosCertos, AlfanumericoSemAviso) {
    // 12ABC34501DE35: the letters worth their code minus 48 (A 17, B 18, C
    // 19, D 20, E 21); weights 5 4 3 2 9 8 7 6 5 4 3 2 on 1 2 17 18 19 3 4 5
    // 0 1 20 21 give 5+8+51+36+171+24+28+30+0+4+60+42 = 459, 459 mod 11 = 8,
    // first digit 11 - 8 = 3; the weights 6 5 4 3 2 9 8 7 6 5 4 3 2 on the
    // same twelve and that 3 give 6+10+68+54+38+27+32+35+0+5+80+63+6 = 424,
    // 424 mod 11 = 6, second digit 11 - 6 = 5.
    ScriptedUI::current().reset();
    const testsupport::FirebirdTestDb db;
    const geracaoteste::PastaPrograma programa;
    Unidades(db.db());
    for (TGeracao g : {TGeracao::IcmsIpi, TGeracao::PisCofins}) {
        geracaoteste::LogGeracao log;
        if (g == TGeracao::IcmsIpi) {
            icms_ipi::TGeracaoICMSIPI gi(db.db(), &log);
            auto loja = geracaoteste::Loja();
            loja.CNPJ_SEPARADO_CONTABIL_COMPLETO = QStringLiteral("12.ABC.345/01DE-35");
            ASSERT_EQ(gi.Executa(geracaoteste::Opcoes(), loja), icms_ipi::TResultadoGeracao::Concluido);
        } else {
            pis_cofins::TGeracaoPisCofins gp(db.db(), &log);
            auto loja = Loja();
            loja.CNPJ_SEPARADO_CONTABIL_COMPLETO = QStringLiteral("12.ABC.345/01DE-35");
            ASSERT_EQ(gp.Executa(Opcoes(), loja), pis_cofins::TResultadoGeracaoPisCofins::Concluido);
        }
        EXPECT_TRUE(TextosLog(log).filter(QStringLiteral("dígitos verificadores")).isEmpty())
            << TextosLog(log).join('\n').toStdString();
    }
}

} // namespace
