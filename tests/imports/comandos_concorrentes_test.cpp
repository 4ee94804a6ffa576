// An import, "Limpar XML Importado" and the two generations started from a
// second station while another of them runs, on MariaDB and on Firebird:
// the second is started from inside the first's own callback (its log, its
// progress or its question), on a connection of its own. While the first
// holds the lock the second is refused with a message naming the first, and
// does nothing; the first runs to its end; afterwards the second runs. The
// clear command's question holds nothing: what starts while it is open runs.
// No box of a command is shown while it holds the lock.

#include "../nfse/nfseteste.h"
#include "generation_contrib/geracao_pis_cofins_teste.h"
#include "importacaoconcorrente.h"

#include "generation/comum/consultas.h"
#include "imports/limpezaxml.h"
#include "imports/travadocumentos.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace concorrencia;
using importacao::TComandoTravado;
using importacao::TTravaDocumentos;

namespace {

constexpr int kDocumentos = 5; // files of each import's folder

// The fixtures of the EFD ICMS/IPI tests.
const QString kPastaIcmsIpi = QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_icms_ipi/fixtures");
const QString kModelos = QStringLiteral(QUORIX_TEST_DIR "/fixtures");

enum class TComando { ImportaNFe, ImportaNFSe, Limpa, GeraIcmsIpi, GeraPisCofins };

const char* NomeComando(TComando c) {
    switch (c) {
    case TComando::ImportaNFe:
        return "ImportaNFe";
    case TComando::ImportaNFSe:
        return "ImportaNFSe";
    case TComando::Limpa:
        return "Limpa";
    case TComando::GeraIcmsIpi:
        return "GeraIcmsIpi";
    case TComando::GeraPisCofins:
        break;
    }
    return "GeraPisCofins";
}

TComandoTravado Travado(TComando c) {
    switch (c) {
    case TComando::ImportaNFe:
    case TComando::ImportaNFSe:
        return TComandoTravado::Importacao;
    case TComando::Limpa:
        return TComandoTravado::Limpeza;
    case TComando::GeraIcmsIpi:
        return TComandoTravado::GeracaoIcmsIpi;
    case TComando::GeraPisCofins:
        break;
    }
    return TComandoTravado::GeracaoPisCofins;
}

std::string NomeMotor(TMotor m) {
    return m == TMotor::MariaDB ? "MariaDB_" : "Firebird_";
}

bool Gera(TComando c) {
    return c == TComando::GeraIcmsIpi || c == TComando::GeraPisCofins;
}

bool Importa(TComando c) {
    return c == TComando::ImportaNFe || c == TComando::ImportaNFSe;
}

// Runs a hook once, from the first call of a command's callback.
struct TGancho {
    std::function<void()> acao;
    void Dispara() {
        if (acao)
            std::exchange(acao, {})();
    }
};

class LogImportacaoComGancho : public nfeteste::LogMemoria {
public:
    explicit LogImportacaoComGancho(TGancho& g) : m_gancho(g) {}
    void ProcessaEventos() override {
        LogMemoria::ProcessaEventos();
        m_gancho.Dispara();
    }

private:
    TGancho& m_gancho;
};

class LogGeracaoComGancho : public geracaoteste::LogGeracao {
public:
    explicit LogGeracaoComGancho(TGancho& g) : m_gancho(g) {}
    void ProcessaEventos() override { m_gancho.Dispara(); }

private:
    TGancho& m_gancho;
};

// The test's answers, with the clear command's question running the hook
// before it is answered "Sim", and `emCadaCaixa` run before every box,
// question or folder is answered.
class UIComGancho : public testsupport::ScriptedUI {
public:
    UIComGancho() : m_anterior(&platform::UI()) { platform::SetUI(this); }
    ~UIComGancho() override { platform::SetUI(m_anterior); }
    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override {
        if (emCadaCaixa)
            emCadaCaixa();
        if (icon == Icon::Question && gancho)
            gancho->Dispara();
        return ScriptedUI::messageBox(text, caption, icon, buttons);
    }
    void showMessage(const QString& text) override {
        if (emCadaCaixa)
            emCadaCaixa();
        ScriptedUI::showMessage(text);
    }
    bool openFolder(const QString& folder) override {
        if (emCadaCaixa)
            emCadaCaixa();
        return ScriptedUI::openFolder(folder);
    }
    TGancho* gancho = nullptr; // the clear command's, while it runs
    std::function<void()> emCadaCaixa;

private:
    platform::UserInterface* m_anterior; // put back when the test ends
};

// What a command did.
struct TSaida {
    bool concluido = false; // it ran to its end
    QString recusa;         // the refusal it reported
    int gravados = 0;       // an import's stored documents
    QStringList log;        // the log's texts, without date and time
};

// The folders the imports read, the program folder the generations write
// into, and the answers of the program's messages.
struct TAmbiente {
    QString pastaNFe;
    QString pastaNFSe;
    UIComGancho* ui = nullptr;
};

QString UltimaMensagem(const UIComGancho& ui) {
    const QStringList t = ui.texts();
    return t.isEmpty() ? QString() : t.last();
}

// Runs `comando` for the store `loja` on `db`; `gancho` fires from its
// callback while it holds the lock.
TSaida Roda(TComando comando, QSqlDatabase db, int loja, const TAmbiente& amb, TGancho& gancho) {
    TSaida s;
    switch (comando) {
    case TComando::ImportaNFe: {
        LogImportacaoComGancho log(gancho);
        importacao::TImportacaoNFe importacao(db, log);
        try {
            s.concluido = importacao.ImportaPasta(importacao::TTipoImportacao::Saida, {loja, nfeteste::kLoja},
                                                  amb.pastaNFe) == importacao::TResultadoImportacao::Sucesso;
        } catch (const platform::Exception& e) {
            s.recusa = e.message();
        }
        s.gravados = importacao.Gravados();
        s.log = log.textos();
        break;
    }
    case TComando::ImportaNFSe: {
        LogImportacaoComGancho log(gancho);
        importacao::TImportacaoNFSe importacao(db, log);
        const auto r = importacao.ImportaPasta({loja, nfeteste::kLoja}, amb.pastaNFSe);
        s.concluido = r == importacao::TResultadoImportacaoNFSe::Sucesso;
        s.log = log.textos();
        if (r == importacao::TResultadoImportacaoNFSe::Ocupada)
            s.recusa = UltimaMensagem(*amb.ui);
        s.gravados = importacao.Gravados();
        break;
    }
    case TComando::Limpa: {
        geracaoteste::LogGeracao log;
        amb.ui->answers.push_back(platform::UserInterface::Answer::Yes);
        amb.ui->gancho = &gancho;
        s.concluido = importacao::LimpaXmlImportado(db, QStringLiteral("QUORIX SPED"), log);
        amb.ui->gancho = nullptr;
        if (!s.concluido)
            s.recusa = UltimaMensagem(*amb.ui);
        s.log = contribteste::TextosLog(log);
        break;
    }
    case TComando::GeraIcmsIpi: {
        LogGeracaoComGancho log(gancho);
        icms_ipi::TGeracaoICMSIPI g(db, &log);
        auto l = geracaoteste::Loja();
        l.COD_LOJA = loja;
        const auto r = g.Executa(geracaoteste::Opcoes(), l);
        s.concluido = r == icms_ipi::TResultadoGeracao::Concluido;
        if (r == icms_ipi::TResultadoGeracao::Ocupada)
            s.recusa = UltimaMensagem(*amb.ui);
        s.log = contribteste::TextosLog(log);
        break;
    }
    case TComando::GeraPisCofins: {
        LogGeracaoComGancho log(gancho);
        pis_cofins::TGeracaoPisCofins g(db, &log);
        auto l = contribteste::Loja();
        l.COD_LOJA = loja;
        const auto r = g.Executa(contribteste::Opcoes(), l);
        s.concluido = r == pis_cofins::TResultadoGeracaoPisCofins::Concluido;
        if (r == pis_cofins::TResultadoGeracaoPisCofins::Ocupada)
            s.recusa = UltimaMensagem(*amb.ui);
        s.log = contribteste::TextosLog(log);
        break;
    }
    }
    return s;
}

QString ArquivoGerado(TComando c) {
    if (c == TComando::GeraIcmsIpi)
        return icms_ipi::TGeracaoICMSIPI::PastaSaida() + QLatin1Char('/') +
               icms_ipi::TGeracaoICMSIPI::NomeArquivo(geracaoteste::Opcoes().Inicio, geracaoteste::Loja().LOJAQUORIX);
    return pis_cofins::TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') +
           pis_cofins::TGeracaoPisCofins::NomeArquivo(contribteste::Opcoes().Inicio);
}

// The end line of a refused import: that of every refused command, with the
// import's counts (nothing read of the folder's files).
QString FimDaImportacaoRecusada(TComando c) {
    return c == TComando::ImportaNFe
               ? QStringLiteral(": Processo encerrado com erros... SPED ICMS/IPI importação XMLs de saída: 0 de 5 "
                                "arquivos da pasta lidos: 0 documentos gravados, 0 já gravados, 0 arquivos não "
                                "importados")
               : QStringLiteral("- Processo encerrado com erros... Sped PIS/COFINS Importação XML NFS-e: 0 documentos "
                                "gravados, 0 já gravados, 0 arquivos não importados");
}

QString FimDaGeracao(TComando c) {
    return c == TComando::GeraIcmsIpi
               ? QStringLiteral("- Processo encerrado com erros... SPED ICMS/IPI geração arquivo")
               : contribteste::kComErros;
}

// A stored month for the commands of the case: the EFD ICMS/IPI generation's
// fixture month with its tables, the EFD-Contribuições one's (with rows of
// store 2), or both.
void PreparaMes(QSqlDatabase db, bool icms, bool pis) {
    if (icms) {
        geracaoteste::PreparaMes(db, kPastaIcmsIpi + QStringLiteral("/geracao"));
        if (pis)
            geracaoteste::Executa(db, "INSERT INTO sped_unidade (TipoMedida, DescricaoMedida) VALUES ('CX', 'CAIXA')");
    } else {
        contribteste::Unidades(db);
    }
    if (pis || !icms)
        contribteste::ImportaCaso(db, contribteste::Fixtures(QStringLiteral("consolidado")));
}

struct TCasoComandos {
    TMotor motor;
    TComando primeiro;
    TComando segundo;
    int lojaSegundo = 1; // another store's import is not refused by a generation
    std::string nome;
};

void PrintTo(const TCasoComandos& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<TCasoComandos> Casos() {
    struct TPar {
        TComando primeiro, segundo;
        int lojaSegundo;
    };
    const TPar pares[] = {
        {TComando::ImportaNFe, TComando::Limpa, 1},          {TComando::ImportaNFSe, TComando::Limpa, 1},
        {TComando::ImportaNFe, TComando::GeraIcmsIpi, 1},    {TComando::ImportaNFe, TComando::GeraPisCofins, 1},
        {TComando::ImportaNFSe, TComando::GeraPisCofins, 1}, {TComando::Limpa, TComando::ImportaNFe, 1},
        {TComando::Limpa, TComando::ImportaNFSe, 1},         {TComando::Limpa, TComando::GeraIcmsIpi, 1},
        {TComando::Limpa, TComando::GeraPisCofins, 1},       {TComando::GeraIcmsIpi, TComando::ImportaNFe, 1},
        {TComando::GeraPisCofins, TComando::ImportaNFe, 1},  {TComando::GeraPisCofins, TComando::ImportaNFSe, 1},
        {TComando::GeraIcmsIpi, TComando::Limpa, 1},         {TComando::GeraPisCofins, TComando::Limpa, 1},
        {TComando::GeraPisCofins, TComando::GeraIcmsIpi, 1}, {TComando::GeraIcmsIpi, TComando::ImportaNFe, 2},
    };
    std::vector<TCasoComandos> casos;
    for (TMotor motor : {TMotor::MariaDB, TMotor::Firebird}) {
        for (const TPar& p : pares) {
            std::string nome = NomeMotor(motor) + NomeComando(p.primeiro) + "_depois_" + NomeComando(p.segundo);
            if (p.lojaSegundo != 1)
                nome += "_loja" + std::to_string(p.lojaSegundo);
            casos.push_back({motor, p.primeiro, p.segundo, p.lojaSegundo, nome});
        }
    }
    return casos;
}

class ComandosConcorrentes : public testing::TestWithParam<TCasoComandos> {};

TEST_P(ComandosConcorrentes, OSegundoComandoRecusadoNadaFaz) {
    const TCasoComandos& c = GetParam();
    if (c.motor == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    const bool icms = c.primeiro == TComando::GeraIcmsIpi || c.segundo == TComando::GeraIcmsIpi;
    const bool pis = c.primeiro == TComando::GeraPisCofins || c.segundo == TComando::GeraPisCofins;
    // The clear command's question is asked before its lock is taken.
    const bool recusado = c.lojaSegundo == 1 && c.primeiro != TComando::Limpa;

    testsupport::ScriptedUI::current().reset();
    const TBancoDoCaso b(c.motor);
    const geracaoteste::PastaPrograma programa;
    PreparaMes(b.db(), icms, pis);

    QTemporaryDir pastaNFe;
    QTemporaryDir pastaNFSe;
    const nfeteste::Modelos modelos(kModelos);
    for (int i = 1; i <= kDocumentos; ++i) {
        nfeteste::Documento d;
        d.nNF = 9000 + i;
        d.emitente = nfeteste::kLoja;
        d.dest = nfeteste::kCliente;
        nfeteste::grava(pastaNFe.filePath(QStringLiteral("nfe%1.xml").arg(i)), modelos.monta(d));
        nfseteste::Nfse n;
        n.numero = QString::number(900 + i);
        nfeteste::grava(pastaNFSe.filePath(QStringLiteral("nfse%1.xml").arg(i)), nfseteste::Arquivo(n));
    }
    TGancho semGancho;
    UIComGancho ui;
    const TAmbiente amb{pastaNFe.path(), pastaNFSe.path(), &ui};

    // The month's file of an earlier run, which a refused generation keeps.
    QByteArray anterior;
    if (Gera(c.segundo)) {
        ASSERT_TRUE(Roda(c.segundo, b.db(), 1, amb, semGancho).concluido) << ui.texts().join('\n').toStdString();
        anterior = geracaoteste::LeArquivo(ArquivoGerado(c.segundo));
        ASSERT_FALSE(anterior.isEmpty());
    }
    const int linhasAntes = b.Linhas(1) + b.Linhas(2);
    const int repetidasAntes = b.Repetidas(1); // the fixture's own
    ASSERT_GT(linhasAntes, 0);
    ui.reset();

    // The second station's command, from inside the first's callback.
    TSaida segundo;
    bool rodou = false;
    TGancho gancho{[&] {
        b.banco().ComConexao([&](QSqlDatabase outra) {
            TGancho nenhum;
            segundo = Roda(c.segundo, outra, c.lojaSegundo, amb, nenhum);
            rodou = true;
        });
    }};
    const TSaida primeiro = Roda(c.primeiro, b.db(), 1, amb, gancho);
    ASSERT_TRUE(rodou);

    // The first ran to its end.
    EXPECT_TRUE(primeiro.concluido) << primeiro.recusa.toStdString() << "\n"
                                    << primeiro.log.join('\n').toStdString() << "\n"
                                    << ui.texts().join('\n').toStdString();
    if (Importa(c.primeiro)) {
        EXPECT_EQ(primeiro.gravados, kDocumentos);
        ASSERT_FALSE(primeiro.log.isEmpty());
        EXPECT_TRUE(primeiro.log.last().contains(QStringLiteral("%1 documentos gravados").arg(kDocumentos)))
            << primeiro.log.last().toStdString();
    }
    if (Gera(c.primeiro)) {
        EXPECT_FALSE(geracaoteste::LeArquivo(ArquivoGerado(c.primeiro)).isEmpty());
    }

    // The second was refused, naming the first, or (another store) ran.
    if (recusado) {
        // On MySQL the clear command knows which command holds a store, not which store.
        const int lojaDoPrimeiro =
            c.primeiro == TComando::Limpa || (c.segundo == TComando::Limpa && c.motor == TMotor::MariaDB) ? 0 : 1;
        const QString motivo = TTravaDocumentos::Mensagem(Travado(c.segundo), {Travado(c.primeiro), lojaDoPrimeiro});
        EXPECT_FALSE(segundo.concluido);
        EXPECT_EQ(segundo.recusa, motivo);
        EXPECT_EQ(segundo.gravados, 0);
        // What the user is shown.
        if (c.segundo != TComando::ImportaNFe) { // the window shows the import's exception
            EXPECT_TRUE(ui.texts().contains(motivo)) << ui.texts().join('\n').toStdString();
        }
        // Every refused command logs the reason, then its end line.
        if (Importa(c.segundo)) {
            const QString sep = c.segundo == TComando::ImportaNFe ? QStringLiteral(": ") : QStringLiteral("- ");
            EXPECT_EQ(segundo.log, (QStringList{sep + motivo, FimDaImportacaoRecusada(c.segundo)}));
        }
        if (Gera(c.segundo)) {
            ASSERT_GE(segundo.log.size(), 3);
            EXPECT_EQ(segundo.log.at(segundo.log.size() - 2), QStringLiteral("- ") + motivo);
            EXPECT_EQ(segundo.log.last(), FimDaGeracao(c.segundo));
            EXPECT_EQ(geracaoteste::LeArquivo(ArquivoGerado(c.segundo)), anterior);
        }
        if (c.segundo == TComando::Limpa) {
            EXPECT_EQ(segundo.log, (QStringList{QStringLiteral("- Processo iniciado... Limpar XML Importado"),
                                                QStringLiteral("- ") + motivo,
                                                QStringLiteral("- Processo encerrado com erros... Limpar XML "
                                                               "Importado")}));
        }
    } else {
        EXPECT_TRUE(segundo.recusa.isEmpty()) << segundo.recusa.toStdString();
        EXPECT_TRUE(segundo.concluido) << segundo.log.join('\n').toStdString();
        EXPECT_EQ(segundo.gravados, Importa(c.segundo) ? kDocumentos : 0);
    }
    // An import that stored its documents while the question was open: the
    // clear command deleted nothing then and asked again with the new count.
    if (c.primeiro == TComando::Limpa) {
        const bool mudou = Importa(c.segundo);
        EXPECT_EQ(ui.texts().contains(importacao::PerguntaLimpezaRecontada(linhasAntes, linhasAntes + kDocumentos)),
                  mudou)
            << ui.texts().join('\n').toStdString();
        EXPECT_EQ(ui.texts().filter(QStringLiteral("Deseja continuar?")).size(), mudou ? 2 : 1);
    }

    // The rows: the first import's documents added, the clear command's
    // deletion, nothing of the refused command.
    const int esperadas = c.primeiro == TComando::Limpa ? 0
                          : Importa(c.primeiro)         ? linhasAntes + kDocumentos
                          : recusado                    ? linhasAntes
                                                        : linhasAntes + kDocumentos;
    EXPECT_EQ(b.Linhas(1) + b.Linhas(2), esperadas);
    EXPECT_EQ(b.Repetidas(1), c.primeiro == TComando::Limpa ? 0 : repetidasAntes);

    // Both locks went with their commands: the second runs now.
    TGancho nenhum;
    const TSaida depois = Roda(c.segundo, b.db(), c.lojaSegundo, amb, nenhum);
    EXPECT_TRUE(depois.recusa.isEmpty()) << depois.recusa.toStdString();
    if (recusado) {
        EXPECT_TRUE(depois.concluido) << depois.log.join('\n').toStdString() << "\n"
                                      << ui.texts().join('\n').toStdString();
        if (Importa(c.segundo)) {
            EXPECT_EQ(depois.gravados, kDocumentos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pares, ComandosConcorrentes, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<TCasoComandos>& i) { return i.param.nome; });

// An import of another station stores its documents while the clear
// command's question is open: "Sim" to the question deletes nothing, and the
// question comes again with the new count; "Não" to it ends the command.
TEST(LimpezaPerguntaSemTrava, ContagemMudadaNadaExcluiEPerguntaDeNovo) {
    testsupport::ScriptedUI::current().reset();
    const TBancoDoCaso b(TMotor::Firebird);
    PreparaMes(b.db(), false, true);
    const int antes = b.Linhas(1) + b.Linhas(2);
    ASSERT_GT(antes, 0);
    QTemporaryDir pastaNFe;
    const nfeteste::Modelos modelos(kModelos);
    for (int i = 1; i <= kDocumentos; ++i) {
        nfeteste::Documento d;
        d.nNF = 9100 + i;
        d.emitente = nfeteste::kLoja;
        d.dest = nfeteste::kCliente;
        nfeteste::grava(pastaNFe.filePath(QStringLiteral("nfe%1.xml").arg(i)), modelos.monta(d));
    }
    UIComGancho ui;
    const TAmbiente amb{pastaNFe.path(), QString(), &ui};
    TSaida importacao;
    TGancho gancho{[&] {
        b.banco().ComConexao([&](QSqlDatabase outra) {
            TGancho nenhum;
            importacao = Roda(TComando::ImportaNFe, outra, 1, amb, nenhum);
        });
    }};
    ui.answers = {platform::UserInterface::Answer::Yes, platform::UserInterface::Answer::No};
    ui.gancho = &gancho;
    geracaoteste::LogGeracao log;
    EXPECT_FALSE(importacao::LimpaXmlImportado(b.db(), QStringLiteral("QUORIX SPED"), log));
    ui.gancho = nullptr;

    EXPECT_TRUE(importacao.concluido) << importacao.recusa.toStdString();
    EXPECT_EQ(importacao.gravados, kDocumentos);
    EXPECT_EQ(b.Linhas(1) + b.Linhas(2), antes + kDocumentos);
    const QStringList perguntas = ui.texts().filter(QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(perguntas, (QStringList{importacao::PerguntaLimpeza(antes),
                                      importacao::PerguntaLimpezaRecontada(antes, antes + kDocumentos)}));
    EXPECT_EQ(importacao::PerguntaLimpezaRecontada(3, 8),
              QStringLiteral("Enquanto a pergunta estava aberta, o número de documentos importados mudou de 3 para 8 "
                             "(uma importação ou uma limpeza de outra estação): nenhum documento foi excluído.\n\n"
                             "Serão excluídos 8 documentos importados (NF-e, NFC-e e NFS-e de todas as lojas). "
                             "Deseja continuar?"));
    EXPECT_TRUE(log.linhas.isEmpty());
}

// Each box, question or folder of a generation or of the NFS-e import comes
// after the command let go of its lock: from the box's answer a second
// station takes the same lock of the store.
enum class TFimComando { Sucesso, Falha };

struct TCasoCaixa {
    TMotor motor;
    TComando comando;
    TFimComando fim;
    std::string nome;
};

void PrintTo(const TCasoCaixa& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<TCasoCaixa> CasosCaixa() {
    const std::pair<TComando, TFimComando> comandos[] = {
        {TComando::GeraIcmsIpi, TFimComando::Sucesso},   {TComando::GeraIcmsIpi, TFimComando::Falha},
        {TComando::GeraPisCofins, TFimComando::Sucesso}, {TComando::GeraPisCofins, TFimComando::Falha},
        {TComando::ImportaNFSe, TFimComando::Sucesso},
    };
    std::vector<TCasoCaixa> casos;
    for (TMotor motor : {TMotor::MariaDB, TMotor::Firebird})
        for (const auto& [comando, fim] : comandos)
            casos.push_back(
                {motor, comando, fim,
                 NomeMotor(motor) + NomeComando(comando) + (fim == TFimComando::Sucesso ? "_sucesso" : "_falha")});
    return casos;
}

class CaixaDepoisDaTrava : public testing::TestWithParam<TCasoCaixa> {};

TEST_P(CaixaDepoisDaTrava, OutraEstacaoTomaATravaDaLojaNaCaixa) {
    const TCasoCaixa& c = GetParam();
    if (c.motor == TMotor::MariaDB)
        QUORIX_REQUIRE_MYSQL();
    testsupport::ScriptedUI::current().reset();
    const TBancoDoCaso b(c.motor);
    const geracaoteste::PastaPrograma programa;
    PreparaMes(b.db(), c.comando == TComando::GeraIcmsIpi, c.comando == TComando::GeraPisCofins);
    if (c.fim == TFimComando::Falha)
        geracaoteste::Executa(b.db(), "UPDATE sped_nfe_nfce_nfse_importada SET XML = '<nfeProc>' WHERE Loja = 1 AND "
                                      "Modelo IN ('55', '65')");
    QTemporaryDir pastaNFSe;
    for (int i = 1; i <= kDocumentos; ++i) {
        nfseteste::Nfse n;
        n.numero = QString::number(900 + i);
        nfeteste::grava(pastaNFSe.filePath(QStringLiteral("nfse%1.xml").arg(i)), nfseteste::Arquivo(n));
    }
    UIComGancho ui;
    ui.folderOpens = false; // the success box comes too
    QStringList recusas;    // the lock's refusals met in a box
    int caixas = 0;
    ui.emCadaCaixa = [&] {
        ++caixas;
        b.banco().ComConexao([&](QSqlDatabase outra) {
            try {
                const TTravaDocumentos trava(outra, 1, Travado(c.comando));
            } catch (const importacao::ETravaOcupada& e) {
                recusas << e.message();
            }
        });
    };
    const TAmbiente amb{QString(), pastaNFSe.path(), &ui};
    TGancho nenhum;
    const TSaida s = Roda(c.comando, b.db(), 1, amb, nenhum);
    ui.emCadaCaixa = nullptr;

    EXPECT_EQ(s.concluido, c.fim == TFimComando::Sucesso) << ui.texts().join('\n').toStdString();
    EXPECT_GE(caixas, 1) << ui.texts().join('\n').toStdString();
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Comandos, CaixaDepoisDaTrava, testing::ValuesIn(CasosCaixa()),
                         [](const testing::TestParamInfo<TCasoCaixa>& i) { return i.param.nome; });

// A generation whose connection the server ends while it holds the store
// (Firebird: its attachment deleted from another one, "connection
// shutdown") writes no file: the month's earlier file stays, the log and a
// box say why, and the next run on a working connection writes the month.
class ConexaoPerdidaNaGeracao : public testing::TestWithParam<TComando> {};

TEST_P(ConexaoPerdidaNaGeracao, NenhumArquivoGravadoEOAnteriorMantido) {
    const TComando c = GetParam();
    testsupport::ScriptedUI::current().reset();
    const TBancoDoCaso b(TMotor::Firebird);
    const geracaoteste::PastaPrograma programa;
    PreparaMes(b.db(), c == TComando::GeraIcmsIpi, c == TComando::GeraPisCofins);
    UIComGancho ui;
    const TAmbiente amb{{}, {}, &ui};
    TGancho semGancho;
    ASSERT_TRUE(Roda(c, b.db(), 1, amb, semGancho).concluido) << ui.texts().join('\n').toStdString();
    const QByteArray anterior = geracaoteste::LeArquivo(ArquivoGerado(c));
    ASSERT_FALSE(anterior.isEmpty());
    ui.reset();

    const QString nome = QStringLiteral("geracao_conexao_perdida");
    {
        QSqlDatabase vitima = QSqlDatabase::cloneDatabase(b.db(), nome);
        ASSERT_TRUE(vitima.open());
        QSqlQuery anexo(vitima);
        ASSERT_TRUE(anexo.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && anexo.next());
        const QVariant id = anexo.value(0);
        anexo.finish();
        TGancho corte{[&] {
            QSqlQuery q(b.db());
            ASSERT_TRUE(q.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?")));
            q.addBindValue(id);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }};
        const TSaida s = Roda(c, vitima, 1, amb, corte);
        EXPECT_FALSE(s.concluido);
        const QString motivo =
            geracao::MotivoConexaoPerdidaGeracao(QStringLiteral("O arquivo anterior do mês foi mantido."));
        EXPECT_EQ(motivo, QStringLiteral("A conexão com o servidor do banco de dados foi perdida: o arquivo do mês não "
                                         "foi gravado. O arquivo anterior do mês foi mantido. Gere o arquivo de novo "
                                         "quando a conexão voltar."));
        ASSERT_GE(s.log.size(), 2);
        // The reason, then the end line of a stopped run.
        EXPECT_EQ(s.log.at(s.log.size() - 2), QStringLiteral("- ") + motivo);
        EXPECT_EQ(s.log.last(), FimDaGeracao(c));
        EXPECT_EQ(ui.texts(), QStringList{motivo});
        vitima.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(geracaoteste::LeArquivo(ArquivoGerado(c)), anterior);
    // The lock went with the ended attachment.
    EXPECT_TRUE(Roda(c, b.db(), 1, amb, semGancho).concluido) << ui.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Geracoes, ConexaoPerdidaNaGeracao,
                         testing::Values(TComando::GeraIcmsIpi, TComando::GeraPisCofins),
                         [](const testing::TestParamInfo<TComando>& i) {
                             return i.param == TComando::GeraIcmsIpi ? std::string("IcmsIpi")
                                                                     : std::string("PisCofins");
                         });

} // namespace
