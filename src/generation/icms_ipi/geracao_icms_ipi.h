#pragma once

// The month's EFD ICMS/IPI file of one store, built from the stored invoices
// and the registers: the checks of the window's choices, the writer's set-up,
// the blocks in the order 1, C, 0, E, H, the save and the log lines. The main
// window reads its controls into TOpcoesGeracaoICMSIPI and the data module's
// store fields into TLojaGeracaoICMSIPI and calls Executa.

#include "generation/comum/arquivogerado.h"
#include "generation/comum/consultas.h"
#include "generation/comum/conversoes.h"
#include "generation/comum/lojadageracao.h"
#include "platform/acompanhamento.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/worktable.h"
#include "registers/saldos.h"
#include "sped/efd/spedfiscal.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace nfe {
class TDetCollectionItem;
class TNFe;
class TNotasFiscais;
} // namespace nfe

namespace geracao {
struct TLinhaDoMes;
} // namespace geracao

namespace icms_ipi {

// The window's choices, read at generation time.
struct TOpcoesGeracaoICMSIPI {
    QString VersaoLeiaute;     // CB_Versao_Leiaute text ("017 - A partir de 01/01/2023")
    QString Perfil;            // CB_Perfil text
    int PerfilIndice = 0;      // 0 A, 1 B, 2 C
    QString Finalidade;        // CB_Finalidade text
    int FinalidadeIndice = 0;  // 0 original, 1 substitute
    QDate Inicio;              // DE_Inicio (null: empty)
    QDate Final;               // DE_Final (null: empty)
    bool Zerado = false;       // txt_sped_zerado "SIM"
    bool Bloco1601 = false;    // txt_bloco_1601 "SIM"
    int MotivoInventario = -1; // Combox_Inventario index, -1 none chosen
    QDate DataInventario;      // cxData_Inventario (null: empty)
};

// The current store's data of the data module.
struct TLojaGeracaoICMSIPI : geracao::TLojaDaGeracao {
    QString LOJAQUORIX;
    QString NOME_FANTASIA_COMPLENTO;
    QString CEP_COMPLETO;
    QString ENDERECO_COMPLETO;
    QString NUMERO_COMPLETO;
    QString BAIRRO_COMPLETO;
    QString FONE_COMPLETO;
    QString EMAIL_COMPLETO;
    QString CODIGO_RECEITA_REGISTRO_E116;
};

// What the run needs of the main window: the log, the gauge and a chance to
// let pending window messages run (the default does nothing).
using TAcompanhamentoGeracao = platform::TAcompanhamento;

// How a run ended.
enum class TResultadoGeracao {
    Concluido,
    CamposInvalidos,
    ErroBlocoC,
    SemInventario,
    Ocupada,        // an import of the store, another generation of it or the clear command runs
    BancoMaisNovo,  // the database is of a newer version of the program: nothing read nor written
    ConexaoPerdida, // the connection to the server was lost: no file written, the message shown
};

class TGeracaoICMSIPI {
public:
    TGeracaoICMSIPI(QSqlDatabase conexao, TAcompanhamentoGeracao* acompanhamento = nullptr);
    ~TGeracaoICMSIPI();
    TGeracaoICMSIPI(const TGeracaoICMSIPI&) = delete;
    TGeracaoICMSIPI& operator=(const TGeracaoICMSIPI&) = delete;

    // The whole command. A failed check shows its message (the caller puts the
    // focus on Validacao().Campo); a failing document of block C shows its
    // message; both return without a file. With an inventory motive and day
    // chosen (and a file with movement) but no inventory row of the store on
    // that day, it first asks PerguntaSemInventario: "no" stops the run,
    // shows MensagemSemInventario and returns SemInventario without a file;
    // "yes" goes on, and block H declares no stock on that day. Any other
    // error empties the writer's tree and the working tables and is thrown
    // on. A run that does not finish leaves the month's file of an earlier
    // run as it was. The log gets the start line, then, but for a failed
    // check, the end of a finished run (geracao::TLogGeracao::Conclui: the
    // warnings counted, AvisoLeiaute among them, the file's path) or the line
    // of a stopped one.
    // The run holds the store's lock (importacao::TTravaDocumentos) from after
    // the checks to its end: while an import or another generation of the
    // store, or the clear command, runs on any station, it reads nothing,
    // logs and shows why, ends the log as a stopped run and returns Ocupada.
    TResultadoGeracao Executa(const TOpcoesGeracaoICMSIPI& opcoes, const TLojaGeracaoICMSIPI& loja);

    static geracao::TValidacaoGeracao Valida_Campos(const TOpcoesGeracaoICMSIPI& opcoes,
                                                    const TLojaGeracaoICMSIPI& loja);
    // Throws, for a layout version the writer doesn't know, the message that
    // names the versions written and says the month's earlier file stays.
    static void VerificaVersaoLeiaute(const QString& versao);
    // The warning of a file written in a layout that is not its period's
    // ("Atenção! ...", in the log before the end line and quoted in the end
    // box; geracao::AvisoLeiaute): a layout that is not the period's
    // (efd::LeiauteDoPeriodo) gets the one the period needs named, and the
    // file cannot be transmitted; for a period after the last known layout's
    // year (efd::FimLeiautesConhecidos) the last layout gets the advice to
    // check for a newer one, and any other the last one named. Empty for the
    // period's own layout, and before the first layout.
    static QString AvisoLeiaute(const QString& versao, const QDate& inicio);
    // The question and the message of an inventory day without rows, and the
    // caption of the question.
    static QString PerguntaSemInventario(const QDate& dia);
    static QString MensagemSemInventario(const QDate& dia);
    inline static const QString TituloPergunta = QStringLiteral("QUORIX SPED");
    const geracao::TValidacaoGeracao& Validacao() const { return m_validacao; }

    // The output folder (program folder + "/SPED/ICMS_IPI") and the file's full name.
    static QString PastaSaida();
    static QString NomeArquivo(const QDate& inicio, const QString& lojaQuorix);
    QString CaminhoArquivo() const;

    efd::TSPEDFiscal& SPEDFiscal() { return *m_sped; }

    // Running totals of the last run (block C fills them, block E reads them).
    double sVL_TOT_DEBITOS = 0;
    double sVL_TOT_CREDITOS_NOVO = 0;

    // Working tables (the run empties and refills them).
    platform::TWorkTable cds_0150;
    platform::TWorkTable CdsE200;
    platform::TWorkTable cds_1601;
    platform::TWorkTable Cds_0200;
    platform::TWorkTable Cds_190;

    // Block by block, for Executa and for tests that set the choices first.
    void Prepara(const TOpcoesGeracaoICMSIPI& opcoes, const TLojaGeracaoICMSIPI& loja);
    void Configura_Diretorios();
    void Configura_SPED();
    void Gera_Bloco_1();
    // False when a document failed; block C ends there, its message in
    // FalhaBlocoC (Executa shows it once the lock is let go).
    bool Gera_Bloco_C();
    const QString& FalhaBlocoC() const { return m_falhaBlocoC; }
    void Gera_Bloco_0();
    void Gera_Registro_0200_190();
    void Gera_Bloco_E();
    void Gera_Bloco_H();
    // Empties the writer's tree and the working tables.
    void CancelaGeracao();

    // E110 amounts from the debits D, the credits N and the credit balance
    // of the month before (VL_SLD_CREDOR_ANT), which lowers what is due and
    // carries on what it exceeds.
    struct TApuracaoE110 {
        double VL_TOT_CREDITOS = 0;
        double VL_SLD_APURADO = 0;
        double VL_ICMS_RECOLHER = 0;
        double VL_SLD_CREDOR_TRANSPORTAR = 0;
    };
    static TApuracaoE110 ApuraE110(double D, double N, double saldoAnterior = 0);

    // The balances the month leaves to the next (E110, E210 and E310 of each
    // state), as Gera_Bloco_E computed them; Executa stores them once the
    // file is written (registers::TSaldosPeriodo::SubstituiGerados).
    const QList<registers::TSaldoPeriodo>& SaldosDoPeriodo() const { return m_saldosDoPeriodo; }

    // The ICMS-ST credit balance each state's E210 brings from the month
    // before (VL_SLD_CRED_ANT_ST), by UF; a state not in it brings 0. A state
    // with a balance and no document of the month still gets its E200.
    // Gera_Bloco_E adds the balance the previous month left to a state
    // (registers::TSaldosPeriodo, E210) that is not in it yet.
    QHash<QString, double> SaldoCredorAnteriorST;

    // E210 amounts of one state from its balance brought forward (field 03)
    // and the month's ICMS-ST of the analytic groups of its documents:
    // returns (04), refunds (05), other entries (06) and exits (08).
    struct TApuracaoE210 {
        double VL_SLD_DEV_ANT_ST = 0;          // 11
        double VL_ICMS_RECOL_ST = 0;           // 13
        double VL_SLD_CRED_ST_TRANSPORTAR = 0; // 14
    };
    static TApuracaoE210 ApuraE210(double saldoAnterior, double devolucoes, double ressarcimentos,
                                   double outrosCreditos, double retencao);

private:
    // The conversion tables, read once per run (they don't change during it).
    struct TConversoes {
        geracao::TMapaConversao<> CfopEntrada;                      // CfopSaida -> CfopEntrada ("0" when null)
        geracao::TMapaConversao<> CstIcms;                          // CfopSaida -> CST_ICMS of a 1401/1403 row
        geracao::TMapaConversao<std::array<QString, 3>> CstEntrada; // "ipi|pis|cofins" -> IPI, PIS, COFINS to book
    };
    // An analytic group (C190) of the document being read: its key
    // "CFOP|CST|rate", its code and CFOP as the file writes them, and its
    // running values, in the order the document's items open the groups.
    struct TGrupoC190 {
        QString Chave, CST_ICMS, CFOP;
        double ALIQ_ICMS = 0, VL_OPR = 0, VL_BC_ICMS = 0, VL_BC_ICMS_ST = 0, VL_ICMS = 0, VL_ICMS_ST = 0, VL_IPI = 0,
               VL_RED_BC = 0;
    };
    // The working tables' columns, found once by the constructor.
    struct TColunasE200 {
        int UF, DT_INI, DT_FIN, VL_DEVOL_ST, VL_RESSARC_ST, VL_OUT_CRED_ST, VL_RETENCAO_ST;
    };
    struct TColunas1601 {
        int CNPJ_Participante, VALOR_ISS, VALOR_ICMS, VALOR_OUTROS;
    };
    struct TColunas0200 {
        int COD_ITEM, DESCR_ITEM, COD_BARRA, UNID_INV, TIPO_ITEM, COD_NCM, CHAVE, UNID_CONV_200;
    };
    // What register 0200 takes of an item of a received document: block C
    // keeps it while it reads the month's documents, so each is read once.
    struct TItemRecebido {
        QString Parte; // the other party's CNPJ/CPF
        QString cProd, xProd, cEAN, uCom, NCM;
    };
    // `autorizada`: the row's situation; a supplier's cancelled document gives no item.
    void guardaItensRecebidos(const nfe::TNotasFiscais& lista, bool autorizada);
    void carregaConversoes();
    void trataDocumento(const nfe::TNFe& NFe, const geracao::TLinhaDoMes& linha);
    // An NF-e issued for the operation of an NFC-e (CFOP 5929/6929), booked
    // without ICMS: a warning when it references no NFC-e, or one that is not
    // stored authorised for the store (`chave` is the NF-e's).
    void confereCupomReferido(const nfe::TNFe& NFe, const QString& chave);
    // The C100 of a voided number (COD_SIT 05) of a period before 2023.
    void gravaInutilizado(const geracao::TLinhaDoMes& linha);
    // What one item of a document books of ICMS: its code and CFOP in the
    // file, its bases and amounts (none of its own for code 60, ICMS charged
    // before), the analytic group it joins and that group's values.
    struct TIcmsDoItem {
        QString Cst;  // with the goods' origin digit
        QString Cfop; // a supplier's item: the store's conversion of its CFOP
        bool St60 = false;
        platform::Currency VlBcIcms, AliqIcms, VlIcms, VlBcIcmsSt, VlIcmsSt;
        // An entry's ICMS-ST the store may not credit: written as part of the
        // goods' value (StNoValor), with no ST amount; StSemCredito for an
        // item that keeps its own ICMS (not code 60).
        bool StSemCredito = false;
        platform::Currency StNoValor;
        QString Grupo; // "CFOP|CST|rate"
        double VlOpr = 0;
        double VlRedBC = 0;
    };
    // `entrada`, `propria`: the document's origin and own issue; `crt` its
    // emitter's regime; `chave` names the document in the message of a CFOP
    // without conversion (TItemSemConversao).
    TIcmsDoItem icmsDoItem(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det, bool entrada, bool propria,
                           const QString& crt, const QString& chave) const;
    // C170 of a received item; `outraUF`: the party is of another state.
    void gravaC170(const nfe::TDetCollectionItem& det, const TIcmsDoItem& item, bool outraUF);
    // The item's values added to its analytic group (m_gruposC190).
    void somaAoGrupo(const nfe::TDetCollectionItem& det, const TIcmsDoItem& item);
    // The row of the state `uf` in CdsE200 (added with zeros when new).
    int linhaStDaUf(const QString& uf);
    // A C190's ICMS-ST added to its party's state `uf` by its CFOP.
    void somaStDoGrupo(const QString& uf, const QString& cfop, double vlIcmsSt);
    // The ICMS credited on purchases for resale under ST, per conversion row
    // (the supplier's CFOP), and the warning of each row at block C's end.
    struct TCreditoCompraSt {
        QString CfopEntrada;
        QString CstIcms;
        double Valor = 0;
    };
    void somaCreditoCompraSt(const QString& cfopFornecedor, const TIcmsDoItem& item);
    void avisaCreditoCompraSt();
    QHash<QString, TCreditoCompraSt> m_creditoCompraSt;
    void escreveTabelasItens();
    // C101 of an NF-e that carries the interstate DIFAL (ICMSUFDest) under
    // the C100 just written, its amounts added to the state of the party
    // (m_difal): an exit's as debits, a return of the store's own issue as
    // credits.
    void gravaC101(const nfe::TNFe& NFe, const efd::TRegistroC100& C100, bool propria, const QString& ufParte);
    // E300, E310 and E316 of each state of destination (block E).
    void geraBlocoDifal();
    // The balances of the month before of this store and file, read once by
    // block E, with a log line for each balance found and a warning when the
    // month before has none (never generated here, nothing entered).
    void leSaldosAnteriores();
    // The month before's balance of a register's field (and state), 0 when
    // it has none.
    platform::Currency saldoAnterior(const QString& registro, const QString& campo, const QString& uf = {}) const;
    // Adds a balance of this month to SaldosDoPeriodo.
    void guardaSaldo(const QString& registro, const QString& campo, const QString& uf, platform::Currency saldo);
    // Stores SaldosDoPeriodo: a failure is a warning (the file is written).
    void gravaSaldos();
    // The fields of an obligation to pay (E116, E316) of this month.
    void preencheObrigacao(efd::TCamposObrigacao& r, const QString& codOr, platform::Currency valor) const;
    void log(const QString& separador, const QString& texto);
    bool inventarioEscolhido() const;
    bool inventarioCompleto() const;
    // Whether the store has inventory rows on the chosen inventory day.
    bool temInventarioNoDia() const;

    QSqlDatabase m_db;
    TAcompanhamentoGeracao m_semAcompanhamento;
    TAcompanhamentoGeracao* m_acomp;
    geracao::TLogGeracao m_registro; // every line of the run, its warnings counted
    std::unique_ptr<efd::TSPEDFiscal> m_sped;
    std::unique_ptr<TConversoes> m_conversoes;
    // The received CFOPs of the run without a conversion row (block C).
    geracao::TCfopsSemConversao m_semConversao;
    std::vector<TGrupoC190> m_gruposC190; // the current document's
    TColunasE200 m_colE200;
    TColunas1601 m_col1601;
    TColunas0200 m_col0200;
    int m_colUN;
    // The received rows' items in row order, and per row the end of its items.
    std::vector<TItemRecebido> m_itensRecebidos;
    std::vector<std::size_t> m_fimDosRecebidos;
    TOpcoesGeracaoICMSIPI m_opcoes;
    TLojaGeracaoICMSIPI m_loja;
    geracao::TValidacaoGeracao m_validacao;
    QString m_falhaBlocoC; // the box of the document that stopped block C
    platform::TDateTime m_dtIni = 0;
    platform::TDateTime m_dtFin = 0;
    // The DIFAL and FCP of the month's C101 per state of destination.
    struct TDifalDaUf {
        platform::Currency DebitoDifal, CreditoDifal, DebitoFcp, CreditoFcp;
    };
    QMap<QString, TDifalDaUf> m_difal;
    QList<registers::TSaldoPeriodo> m_saldosAnteriores;
    QList<registers::TSaldoPeriodo> m_saldosDoPeriodo;
};

} // namespace icms_ipi
