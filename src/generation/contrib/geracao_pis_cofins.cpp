#include "geracao_pis_cofins.h"

#include "generation/comum/arquivogerado.h"
#include "generation/comum/avisoleiaute.h"
#include "generation/comum/consultas.h"
#include "generation/comum/leituraadiante.h"
#include "generation/comum/linhadomes.h"
#include "generation/comum/participante.h"
#include "generation/comum/travageracao.h"
#include "imports/logimportacao.h"
#include "imports/tabelaimportada.h"
#include "nfe/notasfiscais.h"
#include "nfse/nfse_model.h"
#include "nfse/nfsex.h"
#include "platform/programfolder.h"
#include "platform/strings.h"
#include "platform/ui.h"
#include "registers/empresa.h"

#include <QThread>
#include <algorithm>
#include <system_error>
#include <thread>

namespace pis_cofins {

using platform::TWorkTable;

namespace {

const auto Texto = geracao::ColunaTexto;
const auto Real = geracao::ColunaReal;
const auto Inteiro = geracao::ColunaInteiro;
const auto Data = geracao::ColunaData;

const QString kProcesso = QStringLiteral("SPED PIS/COFINS geração arquivo");

// The columns of the groups of blocks F and 1.
QList<TWorkTable::TColuna> ColunasF550() {
    return {Real("vCST_PIS"),       Real("vCST_COFINS"),       Real("vVL_BC_COFINS"), Real("vVL_BC_PIS"),
            Real("vALIQ_COFINS"),   Real("vALIQ_PIS"),         Texto("vCOD_MOD", 50), Inteiro("vCFOP"),
            Texto("vCOD_CTA", 100), Texto("vINFO_COMPL", 400), Texto("vCHAVE", 200),  Real("vVL_VL_REC_COMP"),
            Inteiro("vSERIE"),      Inteiro("vQTD"),           Inteiro("vNrNota"),    Real("vVL_DESC"),
            Inteiro("vEXPORTACAO")};
}

} // namespace

TGeracaoPisCofins::TGeracaoPisCofins(QSqlDatabase conexao, TAcompanhamentoGeracao* acompanhamento,
                                     nfse::TAjustesNFSe ajustes)
    : cds_0150(geracao::ColunasParticipante(), QStringLiteral("CHAVE")),
      // The item code holds up to 25 characters and the account code the
      // store's whole account: both are kept whole, as in the other tables.
      CdsItensSped({Texto("COD_MOD", 20),
                    Data("DT_REF_INI"),
                    Data("DT_REF_FIN"),
                    Texto("COD_ITEM", 100),
                    Texto("COD_NCM", 20),
                    Texto("EX_IPI", 20),
                    Real("VL_TOT_ITEM"),
                    Texto("CNPJ_CPF_PART_PIS", 20),
                    Texto("CST_PIS", 20),
                    Inteiro("CFOP_PIS"),
                    Real("VL_ITEM_PIS"),
                    Real("VL_DESC_PIS"),
                    Real("VL_BC_PIS"),
                    Real("ALIQ_PIS"),
                    Real("QUANT_BC_PIS"),
                    Real("ALIQ_PIS_QUANT"),
                    Real("VL_PIS"),
                    Texto("COD_CTA_PIS", 100),
                    Texto("CNPJ_CPF_PART_COFINS", 20),
                    Texto("CST_COFINS", 20),
                    Inteiro("CFOP_COFINS"),
                    Real("VL_ITEM_COFINS"),
                    Real("VL_DESC_COFINS"),
                    Real("VL_BC_COFINS"),
                    Real("ALIQ_COFINS"),
                    Real("QUANT_BC_COFINS"),
                    Real("ALIQ_COFINS_QUANT"),
                    Real("VL_COFINS"),
                    Texto("COD_CTA_COFINS", 100)},
                   QStringLiteral("COD_ITEM")),
      CdsF550(ColunasF550(), QStringLiteral("vCHAVE")), Cds1900(ColunasF550(), QStringLiteral("vCHAVE")),
      Cds_0200({Texto("COD_ITEM", 100), Texto("DESCR_ITEM", 500), Texto("COD_BARRA", 200), Texto("UNID_INV", 50),
                Texto("TIPO_ITEM", 200), Texto("COD_NCM", 200), Texto("CHAVE", 100)},
               QStringLiteral("CHAVE")),
      Cds_190({Texto("UN", 100)}, QStringLiteral("UN")), m_db(std::move(conexao)),
      m_acomp(acompanhamento ? acompanhamento : &m_semAcompanhamento), m_registro(*m_acomp, kProcesso),
      m_ajustesNFSe(std::move(ajustes)), m_sped(std::make_unique<contrib::TSPEDPisCofins>()),
      m_nfse(std::make_unique<nfse::TNFSeX>()), m_devolucoes(m_db, *m_acomp) {}

TGeracaoPisCofins::~TGeracaoPisCofins() = default;

void TGeracaoPisCofins::log(const QString& separador, const QString& texto) {
    m_registro.Registra(separador, texto);
}

geracao::TValidacaoGeracao TGeracaoPisCofins::Valida_Campos(const TOpcoesGeracaoPisCofins& opcoes) {
    if (opcoes.VersaoLeiaute.isEmpty())
        return {QStringLiteral("Escolha a versão do Layout!"), geracao::TCampoGeracao::Versao_Leiaute};
    if (opcoes.Finalidade.isEmpty())
        return {QStringLiteral("Escolha a Finalidade do Arquivo!"), geracao::TCampoGeracao::Finalidade};
    if (!opcoes.Inicio.isValid())
        return {QStringLiteral("Escolha a data inicial!"), geracao::TCampoGeracao::Inicio};
    if (!opcoes.Final.isValid())
        return {QStringLiteral("Escolha a data final!"), geracao::TCampoGeracao::Final};
    return {};
}

QString TGeracaoPisCofins::PastaSaida() {
    return platform::ProgramPath(QStringLiteral("SPED/PIS_COFINS"));
}

QString TGeracaoPisCofins::NomeArquivo(const QDate& inicio, const QString& raiz) {
    return QStringLiteral("PIS_COFINS_") + (raiz.isEmpty() ? QString() : raiz + QLatin1Char('_')) +
           inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".txt");
}

QString TGeracaoPisCofins::NomeArquivo(const QDate& inicio, const TEmpresaPisCofins& empresa) {
    return NomeArquivo(inicio, empresa.VariasEmpresas ? empresa.Raiz : QString());
}

QString TGeracaoPisCofins::CaminhoArquivo() const {
    return m_sped->Path() + m_sped->Arquivo();
}

void TGeracaoPisCofins::ZeraTotais() {
    TOTAL_ACUMULADO_PIS = 0;
    TOTAL_RECEITA_TRIBUTADA = 0;
    CONTRIBUICOES_PIS = {};
    CONTRIBUICOES_COFINS = {};
    RECEITAS_SEM_INCIDENCIA_PIS.clear();
    RECEITAS_SEM_INCIDENCIA_COFINS.clear();
    TEM_VALOR_F550.clear();
    ApuracaoDetalhada.Zera();
}

void TGeracaoPisCofins::Prepara(const TOpcoesGeracaoPisCofins& opcoes, const TLojaGeracaoPisCofins& loja) {
    m_opcoes = opcoes;
    m_loja = loja;
    m_dtIni = platform::DateTimeFromQDate(opcoes.Inicio);
    m_dtFin = platform::DateTimeFromQDate(opcoes.Final);
    m_contaNomeada = false;
    m_conversoes.reset();
}

void TGeracaoPisCofins::Configura_Diretorios() {
    geracao::CriaPastaSaida(QStringLiteral("PIS_COFINS"));
}

void TGeracaoPisCofins::Configura_SPEDPisCofins() {
    geracao::ConfiguraGravador(*m_sped, m_dtIni, m_dtFin, PastaSaida(), NomeArquivo(m_opcoes.Inicio, m_empresa));
}

void TGeracaoPisCofins::CancelaGeracao() {
    m_sped->LimpaRegistros();
    for (TWorkTable* t : {&cds_0150, &CdsItensSped, &CdsF550, &Cds1900, &Cds_0200, &Cds_190})
        t->EmptyDataSet();
    std::vector<TDocumentoLido>().swap(m_documentos);
    ZeraTotais();
    m_contaNomeada = false;
    m_conversoes.reset();
}

QString TGeracaoPisCofins::MensagemRegimeRecusado(int regime, int tributacao, const QString& arquivoDoMes) {
    const QString nome = registers::NomeTributacao(tributacao);
    const QString empresa =
        nome.isEmpty() ? QStringLiteral("Se a empresa (sem tipo de tributação em \"Configurar Empresa\")")
                       : QStringLiteral("Se a empresa (tributação \"%1\" em \"Configurar Empresa\")").arg(nome);
    QString competencia =
        QStringLiteral("\"Escrituração Consolidada\" e \"Escrituração Detalhada\" são para a empresa que apura "
                       "pelo regime de competência: escolha uma delas somente nesse caso e gere o arquivo novamente.");
    const QString mantido = geracao::ArquivoDoMesMantido(arquivoDoMes);
    if (!mantido.isEmpty())
        competencia += QLatin1Char(' ') + mantido;
    if (regime == RegimeCaixa && tributacao == 0)
        return QStringLiteral("\"Regime de Caixa\" recusado: a empresa do Simples Nacional (tributação \"%1\" em "
                              "\"Configurar Empresa\") não entrega a EFD-Contribuições, e este programa não gera a "
                              "escrituração pelo regime de caixa (registros F500 e F510). Se a empresa não é do "
                              "Simples Nacional, corrija a tributação em \"Configurar Empresa\".%2")
            .arg(nome, mantido.isEmpty() ? QString() : QLatin1Char(' ') + mantido);
    if (regime == RegimeCaixa)
        return QStringLiteral("\"Regime de Caixa\" recusado: este programa não gera a escrituração pelo regime de "
                              "caixa (registros F500 e F510, das receitas recebidas), e os documentos importados não "
                              "informam o valor recebido. %1 apura as contribuições pelo regime de caixa, opção que "
                              "vale para o ano inteiro, o arquivo do mês precisa ser feito fora deste programa. %2")
            .arg(empresa, competencia);
    return QStringLiteral("\"Escrituração Não Informado\" recusado: a empresa do regime cumulativo informa no "
                          "registro 0110 o seu critério de escrituração, que o validador exige. %1 apura as "
                          "contribuições pelo regime de caixa, o arquivo do mês precisa ser feito fora deste "
                          "programa, que não gera a escrituração pelo regime de caixa (registros F500 e F510). %2")
        .arg(empresa, competencia);
}

const QString& TGeracaoPisCofins::AvisoSimplesNacional() {
    static const QString texto = QStringLiteral("Atenção! Empresa do Simples Nacional: ela não entrega a "
                                                "EFD-Contribuições. O arquivo foi gerado mesmo assim.");
    return texto;
}

QString TGeracaoPisCofins::AvisoLeiaute(const QString& versao, const QDate& inicio) {
    std::optional<geracao::TLeiauteConhecido> doPeriodo;
    if (const auto v = contrib::LeiauteDoPeriodo(inicio))
        doPeriodo =
            geracao::TLeiauteConhecido{contrib::CodVerToStr(*v), contrib::InicioLeiaute(*v), contrib::TextoLeiaute(*v)};
    return geracao::AvisoLeiaute(QStringLiteral("EFD-Contribuições"), versao, inicio, doPeriodo);
}

QString TGeracaoPisCofins::AvisoPeriodoCbs(const QDate& inicio) {
    if (inicio < kInicioCbs)
        return {};
    return QStringLiteral("Atenção! Período %1: a partir de 01/01/2027 a CBS substitui o PIS/Pasep e a COFINS, e a "
                          "EFD-Contribuições não é entregue para os fatos geradores desse período (ela continua "
                          "somente para retificar os períodos até 12/2026 e controlar os saldos de créditos deles). "
                          "%2: ele foi gravado somente para conferência.")
        .arg(inicio.toString(QStringLiteral("MM/yyyy")), geracao::FraseNaoTransmitir());
}

TResultadoGeracaoPisCofins TGeracaoPisCofins::Executa(const TOpcoesGeracaoPisCofins& opcoes,
                                                      const TLojaGeracaoPisCofins& loja,
                                                      const std::vector<TLojaGeracaoPisCofins>& ativas) {
    m_registro.Inicia(QStringLiteral("- "));
    m_empresa = EmpresaDaLoja(loja, ativas);
    // A refused choice writes nothing: the log ends as a stopped run's, with
    // the reason the box gives, and the month's file stays as it was.
    const auto recusa = [&](geracao::TValidacaoGeracao validacao) {
        m_validacao = std::move(validacao);
        m_registro.Encerra(m_validacao.Mensagem);
        platform::ShowMessage(m_validacao.Mensagem);
        return TResultadoGeracaoPisCofins::CamposInvalidos;
    };
    m_validacao = Valida_Campos(opcoes);
    if (!m_validacao.Ok())
        return recusa(m_validacao);
    // The month's file of an earlier run, which a refused run keeps.
    const QString arquivoDoMes = PastaSaida() + QLatin1Char('/') + NomeArquivo(opcoes.Inicio, m_empresa);
    // A database of a newer version is refused before anything is read.
    if (const auto versao = geracao::ConfereVersaoGeracao(m_db, m_registro, arquivoDoMes);
        versao != geracao::TVersaoGeracao::Aceita)
        return versao == geracao::TVersaoGeracao::MaisNova ? TResultadoGeracaoPisCofins::BancoMaisNovo
                                                           : TResultadoGeracaoPisCofins::ConexaoPerdida;
    // A refusal's text, and that the month's earlier file was kept when there is one.
    const auto recusaMantendo = [&](QString texto) {
        const QString mantido = geracao::ArquivoDoMesMantido(arquivoDoMes);
        if (!mantido.isEmpty())
            texto += QLatin1Char(' ') + mantido;
        return recusa({texto, geracao::TCampoGeracao::Nenhum});
    };
    // One computation of block M for the company: its stores share what it reads.
    if (const QString divergencias = DivergenciasDaEmpresa(m_empresa); !divergencias.isEmpty())
        return recusaMantendo(divergencias);
    // F550 and 1900 consolidate the receipts of a cumulative store: a
    // non-cumulative one is refused before anything is written.
    if (opcoes.RegimeIndice == RegimeConsolidado && AliquotasDoRegime(loja.TRIBUTACAO_COMPLETO).NaoCumulativo)
        return recusaMantendo(QStringLiteral("A \"Escrituração Consolidada\" é para empresas do regime cumulativo "
                                             "(Lucro Presumido); uma empresa do Lucro Real escritura suas receitas na "
                                             "\"Escrituração Detalhada\". Escolha-a e gere o arquivo novamente."));
    // A cumulative store declares in 0110 how it books its receipts, and
    // the file books them by accrual only: the cash basis would want the cash
    // received in F500/F510, which neither this program writes nor the stored
    // documents give.
    if (!AliquotasDoRegime(loja.TRIBUTACAO_COMPLETO).NaoCumulativo && opcoes.RegimeIndice != RegimeConsolidado &&
        opcoes.RegimeIndice != RegimeDetalhado)
        return recusa({MensagemRegimeRecusado(opcoes.RegimeIndice, loja.TRIBUTACAO_COMPLETO, arquivoDoMes),
                       geracao::TCampoGeracao::Nenhum});
    Prepara(opcoes, loja);
    // Nothing of an earlier run carries over, whichever blocks run.
    ZeraTotais();
    // No import of a store of the file and no clear command runs while the
    // month is read.
    geracao::TTravasGeracao travas;
    QList<int> lojas;
    for (const TLojaGeracaoPisCofins& l : m_empresa.Lojas)
        lojas << l.COD_LOJA;
    // Every box comes after the locks are let go (an exception lets go of
    // them on its way out).
    if (!geracao::TravaGeracao(travas, m_db, lojas, importacao::TComandoTravado::GeracaoPisCofins, m_registro,
                               arquivoDoMes))
        return TResultadoGeracaoPisCofins::Ocupada;
    if (m_empresa.SemMatriz)
        log(QStringLiteral("- "), AvisoSemMatriz(m_empresa));
    // A Simples Nacional company's file is written, and its end box says why
    // it is not to be delivered, as the log does.
    if (loja.TRIBUTACAO_COMPLETO == 0)
        log(QStringLiteral("- "), AvisoSimplesNacional());
    if (loja.CODCONTA_CONTABIL_COMPLETO.trimmed().isEmpty())
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! Código da Conta Contábil em branco em \"Configurar Empresa\": o validador "
                           "recusa os registros de receita sem conta (COD_CTA). Informe o código da conta de receita "
                           "ou, para empresa do Lucro Presumido dispensada da ECD, o texto \"%1\", e gere o "
                           "arquivo novamente.")
                .arg(TextoDispensaEcd()));
    auto encerraComErro = [&](const QString& motivo = QString()) {
        travas.clear();
        CancelaGeracao();
        m_acomp->EscondeProgresso();
        m_registro.Encerra(motivo);
    };
    int documentos = 0;                   // the stored documents of the period the file was made from
    QStringList noArquivo, semDocumentos; // the stores the file holds, with their counts; those it leaves out
    try {
        // A layout that the writer doesn't know is refused before any block.
        contrib::StrToCodVer(m_opcoes.VersaoLeiaute.left(3));
        Configura_Diretorios();
        Configura_SPEDPisCofins();
        const TLojaGeracaoPisCofins& declarante = m_empresa.DaDeclaracao();
        // Store by store, in CNPJ order: its blocks and its 0140, which the
        // store of 0000 always has and another store only with documents.
        for (const TLojaGeracaoPisCofins& l : m_empresa.Lojas) {
            m_loja = l;
            if (RegimeConsolidadoEscolhido()) {
                LeDocumentos();
                Gera_Bloco_F();
            } else {
                Gera_Bloco_C();
                Gera_Bloco_A();
            }
            const int daLoja = static_cast<int>(m_documentos.size());
            documentos += daLoja;
            if (daLoja == 0 && l.COD_LOJA != declarante.COD_LOJA) {
                semDocumentos << IdentificaLoja(l);
                continue;
            }
            Gera_Estabelecimento();
            if (RegimeConsolidadoEscolhido())
                Gera_1900_Da_Loja();
            noArquivo << QStringLiteral("%1: %2").arg(IdentificaLoja(l), geracao::QuantosDocumentos(daLoja));
        }
        // A block no store has documents in keeps the establishment of 0000.
        m_loja = declarante;
        if (RegimeConsolidadoEscolhido()) {
            if (m_sped->Bloco_F()->RegistroF001()->RegistroF010.Count() == 0)
                AbreEstabelecimentoF();
        } else {
            if (m_sped->Bloco_C()->RegistroC001()->RegistroC010.Count() == 0)
                AbreEstabelecimentoC();
            if (m_sped->Bloco_A()->RegistroA001()->RegistroA010.Count() == 0)
                AbreEstabelecimentoA();
        }
        Gera_Abertura_Bloco_0();
        Gera_Bloco_1();
        Gera_Bloco_M();
        Define_Tipo_Contribuicao();
        Gera_Registro_0500();
        EscreveArquivoSemDocumentos();
    } catch (const EDocumentoGeracao& e) {
        encerraComErro(dynamic_cast<const ETextoXmlIlegivel*>(&e) ? e.message() : QString());
        platform::ShowMessage(e.message());
        return TResultadoGeracaoPisCofins::ErroDocumento;
    } catch (const std::exception& e) {
        std::optional<importacao::TTravaDocumentos> semTrava; // encerraComErro lets go of them
        if (geracao::EncerraConexaoPerdida(e, arquivoDoMes, semTrava, encerraComErro))
            return TResultadoGeracaoPisCofins::ConexaoPerdida;
        encerraComErro();
        throw;
    } catch (...) {
        encerraComErro();
        throw;
    }
    const QString avisoLeiaute = AvisoLeiaute(m_opcoes.VersaoLeiaute, m_opcoes.Inicio);
    if (!avisoLeiaute.isEmpty())
        log(QStringLiteral("- "), avisoLeiaute);
    const QString avisoCbs = AvisoPeriodoCbs(m_opcoes.Inicio);
    if (!avisoCbs.isEmpty())
        log(QStringLiteral("- "), avisoCbs);
    // A company of several stores: the box names the stores of the file.
    if (!m_empresa.UmaLoja()) {
        QString resumo = QStringLiteral("O arquivo da empresa (CNPJ %1) declara %2: %3.")
                             .arg(m_empresa.Raiz,
                                  noArquivo.size() == 1 ? QStringLiteral("1 estabelecimento")
                                                        : QStringLiteral("%1 estabelecimentos").arg(noArquivo.size()),
                                  noArquivo.join(QStringLiteral("; ")));
        if (!semDocumentos.isEmpty())
            resumo += QStringLiteral(" Sem documentos no período, fora do arquivo: %1.")
                          .arg(semDocumentos.join(QStringLiteral("; ")));
        m_registro.Resumo(resumo);
    }
    m_registro.Conclui(PastaSaida(), CaminhoArquivo(), documentos);
    travas.clear();
    m_registro.MostraConclusao();
    return TResultadoGeracaoPisCofins::Concluido;
}

void TGeracaoPisCofins::EscreveArquivoSemDocumentos() {
    // The records no longer read the month's documents: they are let go
    // once the file is written, on a machine of more than one core on a
    // thread of their own while the period's balances are stored (by the
    // time this returns), else here. Let go while the file is written, they
    // took a core from the threads that format its lines.
    std::vector<TDocumentoLido> documentos;
    documentos.swap(m_documentos);
    m_sped->SaveFileTXT();
    std::jthread solta;
    if (QThread::idealThreadCount() > 1) {
        try {
            solta = std::jthread([d = std::move(documentos)]() mutable { std::vector<TDocumentoLido>().swap(d); });
        } catch (const std::system_error&) {
            // no thread: the documents were let go with the call that failed
        }
    }
    std::vector<TDocumentoLido>().swap(documentos);
    GravaSaldosDoPeriodo();
}

void TGeracaoPisCofins::GravaSaldosDoPeriodo() {
    // Only a non-cumulative store's detailed file carries credits to the next month.
    if (RegimeConsolidadoEscolhido() || !AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO).NaoCumulativo)
        return;
    registers::TSaldosPeriodo(m_db).SubstituiGerados(m_loja.COD_LOJA, registers::PeriodoDoMes(m_opcoes.Inicio),
                                                     registers::TArquivoSaldo::Contribuicoes, m_saldosDoPeriodo);
}

// ---- shared rules of the blocks ----------------------------------------------

bool NFeDeCupomFiscal(const TNFeLida& nfe) {
    return !nfe.Itens.empty() && std::all_of(nfe.Itens.begin(), nfe.Itens.end(),
                                             [](const TItemLido& i) { return CfopDeCupomFiscal(i.CFOP); });
}

std::optional<int> TGeracaoPisCofins::PosicaoCst(const QString& codigo, const QStringList& mapeados) {
    const QString c = codigo.trimmed();
    if (!mapeados.contains(c))
        return std::nullopt;
    const contrib::TCstPis membro = CstPisDoCodigo(c);
    if (membro == contrib::TCstPis::stpisNenhum)
        return std::nullopt;
    return static_cast<int>(membro);
}

contrib::TCstPis TGeracaoPisCofins::CstPisDaPosicao(int posicao) {
    return static_cast<contrib::TCstPis>(posicao);
}

contrib::TCstCofins TGeracaoPisCofins::CstCofinsDaPosicao(int posicao) {
    return static_cast<contrib::TCstCofins>(posicao);
}

contrib::TCstPis TGeracaoPisCofins::CstPisDoCodigo(const QString& codigo) {
    // every item asks: the members by their code, found once
    static const QHash<QString, contrib::TCstPis> membros = [] {
        QHash<QString, contrib::TCstPis> m;
        for (int i = static_cast<int>(contrib::TCstPis::stpisNenhum) - 1; i >= 0; --i) // the first of a code wins
            m.insert(contrib::CstPisToStr(static_cast<contrib::TCstPis>(i)), static_cast<contrib::TCstPis>(i));
        return m;
    }();
    return membros.value(codigo.trimmed(), contrib::TCstPis::stpisNenhum);
}

contrib::TCstCofins TGeracaoPisCofins::CstCofinsDoCodigo(const QString& codigo) {
    const contrib::TCstPis pis = CstPisDoCodigo(codigo);
    return pis == contrib::TCstPis::stpisNenhum ? contrib::TCstCofins::stcofinsNenhum
                                                : CstCofinsDaPosicao(static_cast<int>(pis));
}

const QStringList& TGeracaoPisCofins::CodigosMapeadosF550() {
    static const QStringList codigos{
        QStringLiteral("49"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("05"),
        QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("99")};
    return codigos;
}

const QString& TGeracaoPisCofins::TextoDispensaEcd() {
    static const QString texto = QStringLiteral("Dispensa de ECD - IN RFB nº 1.774/2017");
    return texto;
}

bool TGeracaoPisCofins::DispensaDeEcd(const QString& conta) {
    return conta.trimmed().startsWith(QStringLiteral("Dispensa de ECD"), Qt::CaseInsensitive);
}

int TGeracaoPisCofins::NivelDaConta(const QString& codigo) {
    return static_cast<int>(codigo.trimmed().split(QLatin1Char('.')).size());
}

QString TGeracaoPisCofins::CodigoItem(const QString& cProd, const QString& xProd) {
    return CodigoItemDosDigitos(cProd, geracao::DigitosDescricao(xProd));
}

QString TGeracaoPisCofins::CodigoItemDosDigitos(const QString& cProd, const QString& digitos) {
    return cProd.left(20) + QStringLiteral("_C") + digitos;
}

QString TGeracaoPisCofins::CodigoTomador(const nfse::TNFSe& n) {
    const auto& id = n.Tomador.IdentificacaoTomador;
    return geracao::CodigoParticipante(id.CpfCnpj, {id.Nif, id.DocEstrangeiro}, n.Tomador.RazaoSocial);
}

QString TGeracaoPisCofins::CodigoItemServico(const nfse::TNFSe& n) {
    return QStringLiteral("S09") + CodigoTomador(n);
}

QString TGeracaoPisCofins::TextoCampo(const QString& texto) {
    QString t = texto;
    t.remove(QLatin1Char('|'));
    for (QChar& c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return t.trimmed();
}

QString TGeracaoPisCofins::FiltroPeriodo() {
    return geracao::FiltroPeriodoEmissao() + QStringLiteral(" AND Loja = :LOJA");
}

QVariantMap TGeracaoPisCofins::ParametrosPeriodo() const {
    return {{QStringLiteral(":INI"), geracao::TextoData(m_opcoes.Inicio)},
            {QStringLiteral(":FIM"), geracao::TextoData(m_opcoes.Final)},
            {QStringLiteral(":LOJA"), m_loja.COD_LOJA}};
}

// ---- stored documents --------------------------------------------------------

void TGeracaoPisCofins::ConfiguraNFSe() {
    nfse::ConfiguraNFSe(*m_nfse, m_ajustesNFSe);
}

nfe::TNotasFiscais& TGeracaoPisCofins::CarregaNFe(geracao::TLinhasAdiante& leitura, const geracao::TLinhaDoMes& linha) {
    // The column's UTF-8 bytes went to the reader as they are; the text is
    // decoded only to name a document that cannot be read.
    nfe::TNotasFiscais* lista = nullptr;
    try {
        lista = &leitura.NotasFiscais();
    } catch (const std::exception& e) {
        throw ETextoXmlIlegivel(linha.MensagemXmlIlegivel(geracao::CausaDoErro(e)));
    }
    if (lista->Count() == 0)
        throw ETextoXmlIlegivel(linha.MensagemXmlSemNFe());
    return *lista;
}

} // namespace pis_cofins
