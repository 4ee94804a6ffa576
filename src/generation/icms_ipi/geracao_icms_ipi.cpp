/*
 * Generates one store's SPED ICMS/IPI text file for one calendar month. Executa drives the run: it
 * validates the options, checks the database version, asks about a missing inventory, takes the
 * document lock, has the blocks built in the writer m_sped, saves the file and then the balances.
 * The options, work tables and maps are members shared by these steps, so Prepara must come first
 * and CancelaGeracao empties them when a run fails. The settlement functions ApuraE110 and
 * ApuraE210 work on their arguments alone.
 */
#include "geracao_icms_ipi.h"
#include "generation/comum/consultas.h"
#include "imports/logimportacao.h"

#include "generation/comum/arquivogerado.h"
#include "generation/comum/avisoleiaute.h"
#include "generation/comum/participante.h"
#include "generation/comum/travageracao.h"

#include "platform/funcoes.h"

#include "nfe/notasfiscais.h"
#include "platform/errors.h"
#include "platform/programfolder.h"
#include "platform/strings.h"
#include "platform/ui.h"

#include <optional>

namespace icms_ipi {

using platform::TWorkTable;

namespace {

const auto Texto = geracao::ColunaTexto;
const auto Real = geracao::ColunaReal;
const auto Data = geracao::ColunaData;

} // namespace

// A null acompanhamento is replaced by the member m_semAcompanhamento, so the other methods use
// m_acomp without a null test. m_registro is built from *m_acomp, and members are initialised in
// their order of declaration, so m_acomp must stay declared before it.
TGeracaoICMSIPI::TGeracaoICMSIPI(QSqlDatabase conexao, TAcompanhamentoGeracao* acompanhamento)
    : cds_0150(geracao::ColunasParticipante(), QStringLiteral("CHAVE")),
      CdsE200({Texto("UF", 20), Data("DT_INI"), Data("DT_FIN"), Real("VL_DEVOL_ST"), Real("VL_RESSARC_ST"),
               Real("VL_OUT_CRED_ST"), Real("VL_RETENCAO_ST")},
              QStringLiteral("UF")),
      cds_1601({Texto("CNPJ_Participante", 50), Real("VALOR_ISS"), Real("VALOR_ICMS"), Real("VALOR_OUTROS")},
               QStringLiteral("CNPJ_Participante")),
      Cds_0200({Texto("COD_ITEM", 100), Texto("DESCR_ITEM", 500), Texto("COD_BARRA", 200), Texto("UNID_INV", 50),
                Texto("TIPO_ITEM", 200), Texto("COD_NCM", 200), Texto("CHAVE", 100), Texto("UNID_CONV_200", 200)},
               QStringLiteral("CHAVE")),
      Cds_190({Texto("UN", 100)}, QStringLiteral("UN")), m_db(std::move(conexao)),
      m_acomp(acompanhamento ? acompanhamento : &m_semAcompanhamento),
      m_registro(*m_acomp, QStringLiteral("SPED ICMS/IPI geração arquivo")),
      m_sped(std::make_unique<efd::TSPEDFiscal>()) {
    // Column positions are looked up once here instead of by name for each row. The lists are
    // filled by position: a column added, renamed or moved must be changed in the table's
    // definition, in its list here and in the type that receives it.
    const auto col = [](const TWorkTable& t, const char* nome) { return t.IndiceColuna(QString::fromLatin1(nome)); };
    m_colE200 = {col(CdsE200, "UF"),
                 col(CdsE200, "DT_INI"),
                 col(CdsE200, "DT_FIN"),
                 col(CdsE200, "VL_DEVOL_ST"),
                 col(CdsE200, "VL_RESSARC_ST"),
                 col(CdsE200, "VL_OUT_CRED_ST"),
                 col(CdsE200, "VL_RETENCAO_ST")};
    m_col1601 = {col(cds_1601, "CNPJ_Participante"), col(cds_1601, "VALOR_ISS"), col(cds_1601, "VALOR_ICMS"),
                 col(cds_1601, "VALOR_OUTROS")};
    const TWorkTable& p = Cds_0200;
    m_col0200 = {col(p, "COD_ITEM"),  col(p, "DESCR_ITEM"), col(p, "COD_BARRA"), col(p, "UNID_INV"),
                 col(p, "TIPO_ITEM"), col(p, "COD_NCM"),    col(p, "CHAVE"),     col(p, "UNID_CONV_200")};
    m_colUN = col(Cds_190, "UN");
}

TGeracaoICMSIPI::~TGeracaoICMSIPI() = default;

void TGeracaoICMSIPI::log(const QString& separador, const QString& texto) {
    // the same date and time form as the imports' lines of the same log
    m_registro.Registra(separador, texto);
}

// Returns the first problem found, with the option field it belongs to, or Nenhum when the gap is
// in the store's own data. The dates are tested for validity before they are compared, and the
// empty result at the end is the one that lets Executa go on.
geracao::TValidacaoGeracao TGeracaoICMSIPI::Valida_Campos(const TOpcoesGeracaoICMSIPI& opcoes,
                                                          const TLojaGeracaoICMSIPI& loja) {
    if (opcoes.VersaoLeiaute.isEmpty())
        return {QStringLiteral("Escolha a versão do Layout!"), geracao::TCampoGeracao::Versao_Leiaute};
    if (opcoes.Perfil.isEmpty())
        return {QStringLiteral("Escolha o Perfil!"), geracao::TCampoGeracao::Perfil};
    if (opcoes.Finalidade.isEmpty())
        return {QStringLiteral("Escolha a Finalidade do Arquivo!"), geracao::TCampoGeracao::Finalidade};
    if (!opcoes.Inicio.isValid())
        return {QStringLiteral("Escolha a data inicial!"), geracao::TCampoGeracao::Inicio};
    if (!opcoes.Final.isValid())
        return {QStringLiteral("Escolha a data final!"), geracao::TCampoGeracao::Final};
    // The file covers one calendar month, from its first to its last day.
    if (opcoes.Inicio > opcoes.Final)
        return {QStringLiteral("A data inicial não pode ser posterior à data final!"), geracao::TCampoGeracao::Inicio};
    if (opcoes.Inicio.day() != 1)
        return {QStringLiteral("A data inicial deve ser o primeiro dia do mês!"), geracao::TCampoGeracao::Inicio};
    // daysInMonth follows leap years, so a February period must end on the 29th in those years and
    // on the 28th in the others.
    if (opcoes.Final != QDate(opcoes.Inicio.year(), opcoes.Inicio.month(), opcoes.Inicio.daysInMonth()))
        return {QStringLiteral("A data final deve ser o último dia do mês da data inicial (o arquivo é de um só mês)!"),
                geracao::TCampoGeracao::Final};
    if (loja.RAZAO_SOCIAL_CONTABIL_COMPLETO.isEmpty())
        return {QStringLiteral("Informe dados do contador"), geracao::TCampoGeracao::Nenhum};
    if (loja.COD_MUNICIPIO_CONTABIL_COMPLETO.isEmpty())
        return {QStringLiteral("Informe código do município do contador"), geracao::TCampoGeracao::Nenhum};
    return {};
}

QString TGeracaoICMSIPI::PerguntaSemInventario(const QDate& dia) {
    return QStringLiteral("Nenhum item de inventário em %1. Gerar o bloco H sem estoque?")
        .arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
}

QString TGeracaoICMSIPI::MensagemSemInventario(const QDate& dia) {
    return QStringLiteral("Arquivo não gerado. Importe o inventário de %1 em \"Importar Produtos para Inventário\" e "
                          "gere o arquivo novamente.")
        .arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
}

QString TGeracaoICMSIPI::PastaSaida() {
    return platform::ProgramPath(QStringLiteral("SPED/ICMS_IPI"));
}

// The name holds only month, year and store, so a second run for the same month and store aims at
// the same file. A start in March 2024 for store 5 gives "SPED_ICMS_IPI_032024_Loja5.txt".
QString TGeracaoICMSIPI::NomeArquivo(const QDate& inicio, const QString& lojaQuorix) {
    return QStringLiteral("SPED_ICMS_IPI_") + inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral("_Loja") +
           lojaQuorix + QStringLiteral(".txt");
}

// Valid only after Configura_SPED has given the writer its folder and name. Nothing is put between
// the two parts, so Path() has to bring its own trailing separator.
QString TGeracaoICMSIPI::CaminhoArquivo() const {
    return m_sped->Path() + m_sped->Arquivo();
}

// Copies the options and the store into the object, where the later steps read them. It runs after
// Valida_Campos, so the two dates converted here are known to be valid.
void TGeracaoICMSIPI::Prepara(const TOpcoesGeracaoICMSIPI& opcoes, const TLojaGeracaoICMSIPI& loja) {
    m_opcoes = opcoes;
    m_loja = loja;
    m_dtIni = platform::DateTimeFromQDate(opcoes.Inicio);
    m_dtFin = platform::DateTimeFromQDate(opcoes.Final);
}

void TGeracaoICMSIPI::Configura_Diretorios() {
    geracao::CriaPastaSaida(QStringLiteral("ICMS_IPI"));
}

// Takes the dates and names stored by Prepara. The file name is built from the same values as
// arquivoDoMes in Executa, so the file named in the messages is the one being written; change both
// together.
void TGeracaoICMSIPI::Configura_SPED() {
    geracao::ConfiguraGravador(*m_sped, m_dtIni, m_dtFin, PastaSaida(),
                               NomeArquivo(m_opcoes.Inicio, m_loja.LOJAQUORIX));
}

// Puts the object back to an empty state after a failed or refused run, so that the rows collected
// so far don't enter the next one. A new table or map filled by the blocks must be emptied here
// too.
void TGeracaoICMSIPI::CancelaGeracao() {
    m_sped->CancelaGeracao();
    for (TWorkTable* t : {&cds_0150, &CdsE200, &cds_1601, &Cds_0200, &Cds_190})
        t->EmptyDataSet();
    m_gruposC190.clear();
    m_itensRecebidos.clear();
    m_fimDosRecebidos.clear();
    m_difal.clear();
    m_saldosAnteriores.clear();
    m_saldosDoPeriodo.clear();
}

void TGeracaoICMSIPI::VerificaVersaoLeiaute(const QString& versao) {
    // Only the first three characters are the layout code; the rest of the chosen text is ignored.
    const QString codigo = versao.left(3);
    try {
        // The converted value is dropped: the call is made for its exception, which is replaced by
        // a message that tells the user the last layout accepted and that the earlier file is
        // untouched.
        efd::StrToCodVer(codigo);
    } catch (const efd::ESPEDFiscalException&) {
        throw efd::ESPEDFiscalException(
            QStringLiteral(
                "Versão do leiaute \"%1\" recusada: o arquivo SPED ICMS/IPI é gravado somente nas versões "
                "de leiaute até %2. Nada foi gravado: o arquivo anterior do mês, se havia um, continua como estava.")
                .arg(codigo, efd::CodVerToStr(efd::UltimoLeiaute)));
    }
}

QString TGeracaoICMSIPI::AvisoLeiaute(const QString& versao, const QDate& inicio) {
    // Stays empty when no known layout covers the period, and the shared function receives it that
    // way. An empty text in return means that there is nothing to warn about.
    std::optional<geracao::TLeiauteConhecido> doPeriodo;
    if (const auto v = efd::LeiauteParaOPeriodo(inicio))
        doPeriodo = geracao::TLeiauteConhecido{efd::CodVerToStr(*v), efd::InicioLeiaute(*v), efd::TextoLeiaute(*v)};
    return geracao::AvisoLeiaute(QStringLiteral("EFD ICMS/IPI"), versao, inicio, doPeriodo,
                                 efd::FimLeiautesConhecidos());
}

// Each way out has its own result, while exceptions other than a lost connection are thrown on to
// the caller after the cleanup. Problems the user can solve are shown in a box here.
TResultadoGeracao TGeracaoICMSIPI::Executa(const TOpcoesGeracaoICMSIPI& opcoes, const TLojaGeracaoICMSIPI& loja) {
    m_registro.Inicia(QStringLiteral("-"));
    m_validacao = Valida_Campos(opcoes, loja);
    if (!m_validacao.Ok()) {
        platform::ShowMessage(m_validacao.Mensagem);
        return TResultadoGeracao::CamposInvalidos;
    }
    Prepara(opcoes, loja);
    // The file of an earlier run stays as it was: only a complete new file
    // replaces it, and the writer drops its own partial file.
    auto encerraComErro = [&](const QString& motivo = QString()) {
        // The collected data goes first, then the progress display, and the log is closed last
        // with the reason, which stays empty when the caller gives none.
        CancelaGeracao();
        m_acomp->EscondeProgresso();
        m_registro.Encerra(motivo);
    };
    const QString arquivoDoMes = PastaSaida() + QLatin1Char('/') + NomeArquivo(m_opcoes.Inicio, m_loja.LOJAQUORIX);
    // A database of a newer version is refused before anything is read.
    if (const auto versao = geracao::ConfereVersaoGeracao(m_db, m_registro, arquivoDoMes);
        versao != geracao::TVersaoGeracao::Aceita)
        return versao == geracao::TVersaoGeracao::MaisNova ? TResultadoGeracao::BancoMaisNovo
                                                           : TResultadoGeracao::ConexaoPerdida;
    // Asked before the lock is taken: no import or generation of another
    // station waits for the user's answer.
    try {
        // The tests run from cheap to costly: the inventory is looked up only for a file with
        // movement that has both a reason and a date. With either one absent, no question is
        // asked.
        if (!m_opcoes.Zerado && inventarioCompleto() && !temInventarioNoDia()) {
            using UI = platform::UserInterface;
            // Any answer but Yes, including closing the box, ends the run before the lock is
            // taken.
            if (platform::UI().messageBox(PerguntaSemInventario(m_opcoes.DataInventario), TituloPergunta,
                                          UI::Icon::Question, UI::Buttons::YesNo) != UI::Answer::Yes) {
                encerraComErro();
                platform::ShowMessage(MensagemSemInventario(m_opcoes.DataInventario));
                return TResultadoGeracao::SemInventario;
            }
        }
    } catch (...) {
        encerraComErro();
        throw;
    }
    // No import of the store and no clear command runs while the month is
    // read. Every box comes after the lock is let go (an exception lets go
    // of it on its way out).
    std::optional<importacao::TTravaDocumentos> trava;
    // The lock sits in an optional so that it can be released by reset() before a message box,
    // rather than only at the end of the method.
    if (!geracao::TravaGeracao(trava, m_db, loja.COD_LOJA, importacao::TComandoTravado::GeracaoIcmsIpi, m_registro,
                               arquivoDoMes))
        return TResultadoGeracao::Ocupada;
    int documentos = 0; // the file's NF-e and NFC-e (its C100)
    try {
        Configura_Diretorios();
        Configura_SPED();
        // A layout that the writer doesn't know is refused before any block.
        VerificaVersaoLeiaute(m_opcoes.VersaoLeiaute);
        // The order of the calls is not that of the file, where block 0 comes first: here it is
        // built after blocks 1 and C.
        Gera_Bloco_1();
        if (!Gera_Bloco_C()) {
            // Clean up, release the lock, then show the box: the message text is a member that
            // CancelaGeracao doesn't clear, so it is still there to be shown.
            encerraComErro();
            trava.reset();
            platform::ShowMessage(m_falhaBlocoC);
            return TResultadoGeracao::ErroBlocoC;
        }
        // Read only after Gera_Bloco_C, which is the step that fills these records.
        documentos = static_cast<int>(m_sped->Bloco_C()->RegistroC001()->RegistroC100.Count());
        Gera_Bloco_0();
        Gera_Bloco_E();
        Gera_Bloco_H();
        m_sped->SaveFileTXT();
        // the month's balances, once its file is whole
        if (!m_opcoes.Zerado)
            gravaSaldos();
    } catch (const std::exception& e) {
        // The helper receives the lock and the cleanup, so this branch does neither itself. When
        // it returns false the error is of another kind and gets the normal cleanup below.
        if (geracao::EncerraConexaoPerdida(e, arquivoDoMes, trava, encerraComErro))
            return TResultadoGeracao::ConexaoPerdida;
        encerraComErro();
        throw;
    } catch (...) {
        encerraComErro();
        throw;
    }
    // The warning only goes to the log: by now the file is saved, and an unexpected layout for the
    // period doesn't undo it.
    const QString avisoLeiaute = AvisoLeiaute(m_opcoes.VersaoLeiaute, m_opcoes.Inicio);
    if (!avisoLeiaute.isEmpty())
        log(QStringLiteral("- "), avisoLeiaute);
    // a file without movement asked for is no surprise
    m_registro.Conclui(PastaSaida(), CaminhoArquivo(), documentos, !m_opcoes.Zerado);
    trava.reset();
    m_registro.MostraConclusao();
    return TResultadoGeracao::Concluido;
}

// True as soon as either the reason or the date is given, unlike inventarioCompleto, which needs
// both. Reason 0 is a real choice; only negative values mean none.
bool TGeracaoICMSIPI::inventarioEscolhido() const {
    return m_opcoes.MotivoInventario >= 0 || m_opcoes.DataInventario.isValid();
}

bool TGeracaoICMSIPI::inventarioCompleto() const {
    return m_opcoes.MotivoInventario >= 0 && m_opcoes.DataInventario.isValid();
}

namespace {

// The settlement table of the debits and credits alone.
TGeracaoICMSIPI::TApuracaoE110 apuraSemSaldo(double D, double N) {
    TGeracaoICMSIPI::TApuracaoE110 r;
    if (D > 0 && N > 0) {
        r.VL_TOT_CREDITOS = N - D;
        if (N < D) {
            r.VL_SLD_APURADO = D - N;
            r.VL_ICMS_RECOLHER = D - N;
        } else {
            const double S = N - D;
            if (S >= D) {
                r.VL_SLD_CREDOR_TRANSPORTAR = S - D;
            } else {
                r.VL_SLD_APURADO = D - S;
                r.VL_ICMS_RECOLHER = D - S;
            }
        }
    } else if (D > 0) {
        r.VL_TOT_CREDITOS = N - D;
        r.VL_SLD_APURADO = D;
        r.VL_ICMS_RECOLHER = D;
    } else if (N > 0) {
        r.VL_TOT_CREDITOS = N;
        r.VL_SLD_CREDOR_TRANSPORTAR = N;
    } else {
        r.VL_TOT_CREDITOS = N;
        r.VL_SLD_APURADO = D;
        r.VL_ICMS_RECOLHER = D;
    }
    return r;
}

} // namespace

// Applies the balance of the previous month to the result of the month alone. VL_TOT_CREDITOS is
// left as it was, so the balance shows only in the settled, payable and carried values.
TGeracaoICMSIPI::TApuracaoE110 TGeracaoICMSIPI::ApuraE110(double D, double N, double saldoAnterior) {
    TApuracaoE110 r = apuraSemSaldo(D, N);
    // With no earlier balance the table is returned as computed, without the rounding below.
    if (saldoAnterior == 0)
        return r;
    // What is due less the balance brought forward: what remains is paid,
    // what the balance exceeds is carried to the next month.
    const double X = platform::RoundABNT(r.VL_SLD_APURADO - r.VL_SLD_CREDOR_TRANSPORTAR - saldoAnterior);
    r.VL_SLD_APURADO = std::max(X, 0.0);
    r.VL_ICMS_RECOLHER = r.VL_SLD_APURADO;
    r.VL_SLD_CREDOR_TRANSPORTAR = std::max(-X, 0.0);
    return r;
}

// Sets the tax withheld against the sum of the four credits. With 200 withheld and credits of 0,
// 50, 20 and 10, the balance is 120 and fills both the balance and the payable field. With an
// earlier balance of 250 instead of 0 it is 200 - 330 = -130, and 130 is carried.
TGeracaoICMSIPI::TApuracaoE210 TGeracaoICMSIPI::ApuraE210(double saldoAnterior, double devolucoes,
                                                          double ressarcimentos, double outrosCreditos,
                                                          double retencao) {
    // no adjustments, other debits nor deductions: fields 07, 09, 10 and 12 are 0
    const double saldo = platform::RoundABNT(retencao - (saldoAnterior + devolucoes + ressarcimentos + outrosCreditos));
    TApuracaoE210 r;
    // The value was rounded before this test, so a tiny floating-point remainder doesn't turn a
    // settled month into a credit. Zero takes this branch, with nothing to pay and nothing to
    // carry.
    if (saldo >= 0) {
        r.VL_SLD_DEV_ANT_ST = saldo;
        r.VL_ICMS_RECOL_ST = saldo;
    } else {
        // The sign is turned because the credit is stored as a positive amount.
        r.VL_SLD_CRED_ST_TRANSPORTAR = -saldo;
    }
    return r;
}

// ---- text helpers -----------------------------------------------------------

} // namespace icms_ipi
