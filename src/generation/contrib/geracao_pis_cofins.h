#pragma once

// The month's EFD-Contribuições file of one store, built from the stored
// invoices: the checks of the tab's choices, the writer's set-up, the blocks
// in the order of the bookkeeping regime (consolidated: F; detailed: C, A;
// then 0, 1, M), the save and the log lines. The main window reads its tab
// into TOpcoesGeracaoPisCofins and the data module's store fields into
// TLojaGeracaoPisCofins and calls Executa.

#include "apuracao_detalhada.h"
#include "receitas.h"

#include "generation/comum/arquivogerado.h"
#include "generation/comum/consultas.h"
#include "generation/comum/conversoes.h"
#include "generation/comum/lojadageracao.h"
#include "nfe/nfe_tipos.h"
#include "nfse/configuranfse.h"
#include "platform/acompanhamento.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/worktable.h"
#include "registers/saldos.h"
#include "sped/contrib/spedpiscofins.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace geracao {
class TLinhasAdiante;
struct TLinhaDoMes;
} // namespace geracao

namespace nfe {
class TNFe;
class TDetCollectionItem;
class TNotasFiscais;
} // namespace nfe

namespace nfse {
class TNFSeX;
class TNFSe;
} // namespace nfse

namespace pis_cofins {

// The tab's choices, read at generation time.
struct TOpcoesGeracaoPisCofins {
    QString VersaoLeiaute;    // CB_Versao_Leiaute text ("006 - A partir de 01/01/2020")
    QString Finalidade;       // CB_Finalidade text
    int FinalidadeIndice = 0; // 0 original, 1 rectifying
    int RegimeIndice = 1;     // txt_tipo_regime: 0 cash, 1 consolidated, 2 detailed, 3 not informed
    QDate Inicio;             // DE_Inicio (null: empty)
    QDate Final;              // DE_Final (null: empty)
};

// The regime index of the consolidated bookkeeping; every other index is a
// detailed regime (blocks C and A instead of F). A cumulative store's run
// takes only the consolidated and the detailed bookkeeping (0110 IND_REG_CUM
// 2 and 9): the cash basis and "not informed" are refused.
inline constexpr int RegimeCaixa = 0;
inline constexpr int RegimeConsolidado = 1;
inline constexpr int RegimeDetalhado = 2;

// The current store's data of the data module that the file reads.
struct TLojaGeracaoPisCofins : geracao::TLojaDaGeracao {
    int TIPO_CONA_CONTABIL_COMPLETO = 0; // 0 synthetic, 1 analytic
    QString CODCONTA_CONTABIL_COMPLETO;
    QString NOME_CONTA_CONTABIL_COMPLETO;
    QString CODIGO_RECEITA_REGISTRO_M205;
    QString CODIGO_RECEITA_REGISTRO_M605;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M410;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M810;
};

// The log, the gauge and the chance to let window messages run: the same
// interface as the EFD ICMS/IPI generation's.
using TAcompanhamentoGeracao = platform::TAcompanhamento;

// How a run ended.
enum class TResultadoGeracaoPisCofins {
    Concluido,       // the file was written
    CamposInvalidos, // a check failed: its message shown, Validacao() names the control
    ErroDocumento,   // a stored document cannot enter the file: its message shown
    Ocupada,         // an import of the store, another generation of it or the clear command runs
    BancoMaisNovo,   // the database is of a newer version of the program: nothing read nor written
    ConexaoPerdida,  // the connection to the server was lost: no file written, the message shown
};

// A stored document that cannot enter the file as it is (a code that no
// group maps, an unreadable text): the message names the document and what
// to mend. Any block throws it; the run shows it and writes no file.
class EDocumentoGeracao : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A stored document's text that cannot be read: the run gives its reason in
// the log as in the message box.
class ETextoXmlIlegivel : public EDocumentoGeracao {
public:
    using EDocumentoGeracao::EDocumentoGeracao;
};

// ---- the month's stored documents, read once per run for every block ----

// What the blocks take from an item of a stored NF-e/NFC-e.
struct TItemLido {
    int nItem = 0;
    QString cProd;
    QString xProd;
    QString cEAN;
    QString uCom;
    QString NCM;
    QString CFOP;
    nfe::TpcnCstPis CstPis = nfe::TpcnCstPis::pis01;
    nfe::TpcnCstCofins CstCofins = nfe::TpcnCstCofins::cof01;
    platform::Currency vProd;
    platform::Currency vDesc;
    QString Digitos;                // geracao::DigitosDescricao of xProd
    QString Codigo;                 // TGeracaoPisCofins::CodigoItem
    platform::Currency BaseCredito; // see BaseDeCredito
    platform::Currency vBCPis;
    platform::Currency pPIS;
    platform::Currency vBCCofins;
    platform::Currency pCOFINS;
    bool SemReceita = false; // ItemSemReceita
};
// What the blocks take from one NF-e/NFC-e of a stored text.
struct TNFeLida {
    int Modelo = 0;
    int Serie = 0;
    int Numero = 0;
    QString Chave; // geracao::ChaveNFe
    QString Emitente;
    QString Destinatario;
    std::vector<TItemLido> Itens;
    // "modelo 55, série 1, número 101, chave ..." for a message
    QString Identificacao() const;
};
// An issued NF-e whose every item is of an operation its NFC-e documents
// (CfopDeCupomFiscal): it bears no receipt, and the detailed file leaves it
// out (no C100, no 0200 of its own).
bool NFeDeCupomFiscal(const TNFeLida& nfe);
// What the blocks take from a stored NFS-e.
struct TNFSeLida {
    TReceitaNFSe Receita;
    QString Numero;
    platform::TDateTime DataEmissao = 0;
    double ValorIss = 0;
    QString CodigoTomador;     // CodigoTomador
    QString CodigoItemServico; // CodigoItemServico
    QString Discriminacao;     // TextoCampo of the service's description
    // the taker's row of cds_0150
    QString CnpjCpfTomador; // empty for a taker abroad
    QString NomeTomador;
    int PaisTomador = 0;      // 0: abroad, in a country the document does not give
    int MunicipioTomador = 0; // 0: abroad, or no municipality in the document
    QString IETomador;
    QString EnderecoTomador;
    QString NumeroTomador;
    QString BairroTomador;
};
// One stored row of the period, in ID order, with the blocks that read it
// (decided by the database, as each block's own filter did).
struct TDocumentoLido {
    QString Origem;
    QString Modelo; // trimmed
    QString Situacao;
    bool Servico = false; // model "98": read as an NFS-e
    bool Emitida = false; // issued and authorised (blocks F and 1)
    bool Anulada = false; // issued and cancelled or denied (block 1)
    bool BlocoC = false;  // not an NFS-e for the database (block C)
    bool BlocoA = false;  // an NFS-e for the database (block A)
    bool Venda = false;   // an authorised issued NF-e (C180)
    bool Compra = false;  // an authorised received NF-e (C190)
    QString ErroNFe;      // the message of a text that cannot be read as NF-e
    QString ErroNFSe;     // the same as NFS-e
    std::vector<TNFeLida> NFe;
    TNFSeLida NFSe;
    // The NF-e of the text, or the message of why it cannot be read.
    const std::vector<TNFeLida>& NotasFiscais() const;
    const TNFSeLida& NotaServico() const;
};
// A received item's gross credit base: its value with freight, insurance
// and other costs, less its discount and the ICMS shown.
platform::Currency BaseDeCredito(const nfe::TDetCollectionItem& det);

// The codes and the bases of an item of a sale returned to the store.
struct TLinhaDevolucao {
    QString CstPis;
    QString CstCofins;
    platform::Currency BasePis;
    platform::Currency BaseCofins;
};
// The line of an item of a sale returned to the store, whoever issued the
// return's NF-e, when its sale item is not known: for PIS and COFINS each,
// code 50 when the sale was taxed, else 98; the base is the returned item's
// value less its discount, with the ICMS in it. Its credit is of nature 12.
TLinhaDevolucao LinhaDeDevolucao(bool pisTributado, bool cofinsTributado, const platform::Currency& vProd,
                                 const platform::Currency& vDesc);
// The credit base of a returned item whose sale items are known: the
// returned share of the base those items were taxed on, base x returned /
// sold rounded to the cent (RoundABNT, 2 decimals), both measured alike (a
// quantity, a taxable quantity or a value), never above that base nor above
// the returned item's own value (`valorDevolvido`: its value with freight,
// insurance and other costs, less its discount). A sold measure that is not
// above zero gives the whole base, under that value.
platform::Currency BaseDevolvida(const platform::Currency& baseVendida, const platform::Currency& devolvido,
                                 const platform::Currency& vendido, const platform::Currency& valorDevolvido);

class TGeracaoPisCofins {
public:
    TGeracaoPisCofins(QSqlDatabase conexao, TAcompanhamentoGeracao* acompanhamento = nullptr,
                      nfse::TAjustesNFSe ajustes = {});
    ~TGeracaoPisCofins();
    TGeracaoPisCofins(const TGeracaoPisCofins&) = delete;
    TGeracaoPisCofins& operator=(const TGeracaoPisCofins&) = delete;

    // The whole command. A failed check or a refused choice (a regime the
    // store's taxation does not take) shows its message and returns without
    // a file; a document that cannot enter the file shows its message and
    // returns without a file; any other error is thrown on. Whenever a run
    // does not finish, the writer's tree and the working tables are emptied,
    // the month's file of an earlier run stays as it was, the message tab
    // comes forward and the log gets the line of a run ended with errors
    // instead of the end line, followed by the box's text for a refusal. The
    // run holds the store's lock (importacao::TTravaDocumentos) from after the
    // checks to its end: while an import or another generation of the store,
    // or the clear command, runs on any station, it reads nothing, logs and
    // shows why, ends the log as a stopped run and returns Ocupada.
    TResultadoGeracaoPisCofins Executa(const TOpcoesGeracaoPisCofins& opcoes, const TLojaGeracaoPisCofins& loja);

    static geracao::TValidacaoGeracao Valida_Campos(const TOpcoesGeracaoPisCofins& opcoes);
    // The box of a cumulative store's run refused for the regime index
    // `regime` (the cash basis or "not informed"): what the program cannot
    // write, the store's taxation by its name, for whom the two accrual
    // regimes are (a Simples Nacional store files no EFD-Contribuições: its
    // box ends on correcting the taxation instead), and, when
    // `arquivoDoMes` exists, that the month's earlier file was kept.
    static QString MensagemRegimeRecusado(int regime, int tributacao, const QString& arquivoDoMes);
    // The warning of a Simples Nacional company's run, in its log and in its
    // end box: such a company files no EFD-Contribuições, and the file is
    // written all the same.
    static const QString& AvisoSimplesNacional();
    // The warning of a file written in a layout that is not its period's
    // (contrib::LeiauteDoPeriodo; geracao::AvisoLeiaute), in the log before
    // the end line and quoted in the end box: it names the period's layout,
    // and the file cannot be transmitted. Empty for the period's own layout,
    // and before the list's first layout.
    static QString AvisoLeiaute(const QString& versao, const QDate& inicio);
    // The warning of a period from 2027 (kInicioCbs), in the log before the
    // end line and quoted in the end box: the CBS replaces PIS/Pasep and
    // COFINS, the file is not delivered for such a period and is written for
    // checking only. Empty for an earlier period.
    static QString AvisoPeriodoCbs(const QDate& inicio);
    static inline const QDate kInicioCbs{2027, 1, 1};
    const geracao::TValidacaoGeracao& Validacao() const { return m_validacao; }

    // The output folder (program folder + "/SPED/PIS_COFINS") and the file's name.
    static QString PastaSaida();
    static QString NomeArquivo(const QDate& inicio);
    QString CaminhoArquivo() const;

    contrib::TSPEDPisCofins& SpedPisCofins() { return *m_sped; }

    // The receipts without incidence of one code for M400/M410 (PIS) or
    // M800/M810 (COFINS): the code, the nature of the receipt (NAT_REC; empty
    // when no rule gives one) and the amount.
    struct TReceitaSemIncidencia {
        QString Cst; // "04", "06", "07", "08" or "09"
        QString Natureza;
        double Valor = 0;
    };

    // Running totals of the last run (block F fills them, blocks 1 and M read them).
    double TOTAL_ACUMULADO_PIS = 0;     // the bases of the taxed groups
    double TOTAL_RECEITA_TRIBUTADA = 0; // the receipts of the taxed groups
    // The taxed groups by contribution ("01" the basic rate, "02" a
    // differentiated one) and rate, in the order they first come (Debitos):
    // M210/M610.
    TApuracaoContribuicao CONTRIBUICOES_PIS;
    TApuracaoContribuicao CONTRIBUICOES_COFINS;
    QList<TReceitaSemIncidencia> RECEITAS_SEM_INCIDENCIA_PIS;    // by PIS code
    QList<TReceitaSemIncidencia> RECEITAS_SEM_INCIDENCIA_COFINS; // by COFINS code
    QString TEM_VALOR_F550;                                      // "SIM" when block F found receipts above zero
    // The detailed regimes' sums of the lines blocks C and A wrote, for block M.
    TApuracaoDetalhada ApuracaoDetalhada;
    void ZeraTotais();

    // Working tables (the blocks empty and refill them).
    platform::TWorkTable cds_0150;
    platform::TWorkTable CdsItensSped_C170;
    platform::TWorkTable CdsItensSped_C175;
    platform::TWorkTable CdsItensSped;
    platform::TWorkTable CdsF550; // block F's groups
    platform::TWorkTable Cds1900; // block 1's, of the same columns
    platform::TWorkTable Cds_0200;
    platform::TWorkTable Cds_190;

    // Block by block, for Executa and for tests that set the choices first.
    void Prepara(const TOpcoesGeracaoPisCofins& opcoes, const TLojaGeracaoPisCofins& loja);
    void Configura_Diretorios();
    void Configura_SPEDPisCofins();
    // Empties the writer's tree, the document lists and the working tables.
    void CancelaGeracao();

    // ---- shared rules of the blocks ----

    // PIS/Pasep and COFINS rates of the file, in percent.
    static constexpr double AliquotaPis = 0.65;
    static constexpr double AliquotaCofins = 3;

    // The position of a PIS or COFINS code in the code enumerations ("01" 0,
    // "02" 1 ... "49" 9, "70" 25 ... "98" 31, "99" 32), or none when the code
    // is not among `mapeados` or names no member. A position of 0 is "01":
    // a table keeps "not set" apart from it.
    static std::optional<int> PosicaoCst(const QString& codigo, const QStringList& mapeados);
    static contrib::TCstPis CstPisDaPosicao(int posicao);
    static contrib::TCstCofins CstCofinsDaPosicao(int posicao);
    // The member of a PIS or COFINS code, or the "none" member for a text that names none.
    static contrib::TCstPis CstPisDoCodigo(const QString& codigo);
    static contrib::TCstCofins CstCofinsDoCodigo(const QString& codigo);
    // The codes that blocks F and 1 map: those F550 takes.
    static const QStringList& CodigosMapeadosF550();

    // The text a Lucro Presumido store dispensed from the digital bookkeeping
    // writes in COD_CTA instead of an account, and whether the store's account
    // field holds it (in any case: the company window writes capitals).
    static const QString& TextoDispensaEcd();
    static bool DispensaDeEcd(const QString& conta);
    // The level of an account: the parts of its code separated by ".".
    static int NivelDaConta(const QString& codigo);

    // The item code: cProd cut to 20, "_C", the description's three digits.
    static QString CodigoItem(const QString& cProd, const QString& xProd);
    // The same from the description's digits.
    static QString CodigoItemDosDigitos(const QString& cProd, const QString& digitos);
    // The participant code of an NFS-e's taker (0150, A100), by the rule of
    // every party (geracao::CodigoParticipante): its CNPJ/CPF, or for a taker
    // abroad "EX" and its NIF, its foreign document or its name; and the code
    // of the service item (0200, A170): "S09" and that code.
    static QString CodigoTomador(const nfse::TNFSe& n);
    static QString CodigoItemServico(const nfse::TNFSe& n);
    // A document text as a field takes it: no "|", line breaks and tabs as blanks.
    static QString TextoCampo(const QString& texto);
    // A floating-point amount as a register field: times 10000, nearest, ties to even.
    static platform::Currency Valor(double v) { return platform::Currency::fromDouble(v); }
    // A running sum, rounded to two decimals (ABNT) after the addition.
    static double Soma(double acumulado, double v) { return platform::RoundABNT(acumulado + v, 2); }

    // The period filter of every query, and its parameters (period and store).
    static QString FiltroPeriodo();
    QVariantMap ParametrosPeriodo() const;

    const TOpcoesGeracaoPisCofins& Opcoes() const { return m_opcoes; }
    const TLojaGeracaoPisCofins& Loja() const { return m_loja; }
    bool RegimeConsolidadoEscolhido() const { return m_opcoes.RegimeIndice == RegimeConsolidado; }

private:
    // ---- consolidated regime ----
    void Gera_Bloco_F();

    // ---- detailed regimes (blocks C and A, in their own files) ----
    void Gera_Bloco_C();
    void Gera_Bloco_A();
    // The stages of block C: the documents with their items and groups, the
    // sales by item (C180) and, for Lucro Real, the purchases by item (C190).
    struct TConversoesBlocoC;
    // One document: its C100, then each item by the side it books (an exit
    // of an issued document joins its group; any other item is a received
    // line), then, when the last item is an exit, the groups' lines.
    void trataDocumentoC(const nfe::TNFe& NFe, const TNFeLida& lida, const QString& origem, const QString& situacao,
                         const TConversoesBlocoC& conversoes);
    // The document's C100: for a cancelled or denied one its identification
    // alone; else the whole header, its participant in 0150 (but for an
    // NFC-e) and IND_OPER an entry until the items decide it.
    contrib::TRegistroC100* CabecalhoC100(const nfe::TNFe& NFe, const QString& situacao, bool emitida);
    // The C170 of a received item (or of an entry the store issued), its
    // credit added up for block M. `codigo` is its item code, `chave` the
    // document's key.
    void EscreveItemRecebido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det, const QString& codigo,
                             const QString& chave, bool emitida, const TConversoesBlocoC& conversoes);
    // The line a received item of a sale return takes instead of its own
    // codes (DevolucaoPropria, DevolucaoDoCliente, or the 98 line of a
    // cumulative store's own entry), by the CFOP it books; none for any
    // other item.
    std::optional<TLinhaDevolucao> LinhaDoItemDevolvido(const nfe::TNFe& NFe, const QString& chave,
                                                        const nfe::TDetCollectionItem& det, bool emitida,
                                                        const QString& cfop);
    // An exit item of an issued document added to its group (CdsItensSped_C175
    // for an NFC-e, CdsItensSped_C170 otherwise): one group per CFOP, codes and rates.
    void AgrupaItemEmitido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det, const QString& codigo,
                           const TConversoesBlocoC& conversoes);
    // The issued document's group lines (C175 for an NFC-e, C170 otherwise),
    // their receipts added up for block M.
    void EscreveGruposEmitidos(const nfe::TNFe& NFe, const TConversoesBlocoC& conversoes);
    void Gera_Vendas_Por_Item();
    void Gera_Compras_Por_Item(const TConversoesBlocoC& conversoes);
    // A received NF-e (of a row of `origem`, issued by `emitente`) that the
    // detailed file leaves out: a cumulative store takes no credit, so it
    // bears neither a receipt nor a credit. Block 0 writes nothing for it.
    bool RecebidaForaDoArquivo(const QString& origem, const QString& emitente) const;
    // The line of an item of a customer's own NF-e returning goods the store
    // sold (a received item whose converted CFOP is a sale return), decided
    // by the sale (VendaDevolvida, CreditoDaVenda). A sale not found logs a
    // warning and gives no credit; a return issued by another party than the
    // sale's customer keeps its credit and logs a warning naming both. Kept
    // by the document's key and item for C190.
    TLinhaDevolucao DevolucaoDoCliente(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det);
    // The line of an item of the store's own entry NF-e of a sale returned
    // to it (non-cumulative store, return CFOP): by the sale of its
    // referenced keys when that is stored and tells (CreditoDaVenda); else by
    // the entry's own codes (LinhaDeDevolucao). A sale stored cancelled gives
    // no credit and logs a warning.
    TLinhaDevolucao DevolucaoPropria(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det);
    // What a sale's item tells of a return: its product, its quantities in
    // its unit and its taxable unit, its value (with freight, insurance and
    // other costs, less its discount), its codes and the bases it was taxed
    // on; which sale and item it is, and the sale's customer.
    struct TItemVendido {
        QString cProd;
        QString xProd;
        QString cEAN;
        QString NCM;
        QString uCom;
        platform::Currency qCom;
        QString uTrib;
        platform::Currency qTrib;
        double vUnCom = 0;
        double vUnTrib = 0;
        platform::Currency Valor;
        QString CstPis;
        QString CstCofins;
        platform::Currency BasePis;
        platform::Currency BaseCofins;
        QString Venda;   // the sale's key
        int nItem = 0;   // the item's number in the sale
        QString Cliente; // the sale's recipient (CNPJ/CPF)
    };
    // The sale that the item of a return answers, from the store's issued
    // NF-e of the return's referenced keys (refNFe). The sale's item is the
    // one item that the returned item's product code names, else its
    // description, else its GTIN (not "SEM GTIN" nor empty), else its NCM.
    // Without such an item, the items of the first of these criteria that
    // names several are the pool, and among them the unit price picks the
    // lines of the return's price (vUnCom in the same unit, else vUnTrib in
    // the same taxable unit) when it names some; when no criterion names any,
    // the whole sale is the pool, shared by value (PeloValor). The sale
    // decides when the pool's items agree (all taxed or all not), and the
    // return shares them together. `Motivo` says why the sale does not
    // decide.
    struct TVendaDevolvida {
        bool Achada = false;
        bool PisTributado = false;
        bool CofinsTributado = false;
        std::vector<TItemVendido> Itens; // the sale items the return shares: the one found, or those that agree
        bool PeloValor = false;          // no criterion named an item: the whole sale, shared by value
        QString Motivo;
        bool NaoImportada = false; // a referenced sale is not stored
        bool Anulada = false;      // the referenced sale is stored cancelled or denied
    };
    TVendaDevolvida VendaDevolvida(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det);
    // The line a sale that decides gives a returned item: the sale items'
    // codes and the returned share of their summed bases (BaseDevolvida),
    // measured by the quantity when the return is in the items' unit, else by
    // the taxable quantity when it is in their taxable unit (qTrib/uTrib),
    // else by the value, and by the value for a whole sale (PeloValor);
    // without a sale item, no credit (LinhaDeDevolucao). When the return's
    // measure passes the items' and a code is taxed, `acima` (when given)
    // gets the warning's text naming the sale and both measures; else it is
    // emptied.
    static TLinhaDevolucao LinhaDaVenda(const TVendaDevolvida& venda, const nfe::TDetCollectionItem& det,
                                        QString* acima = nullptr);
    // The line of a returned item whose sale decides, with its warnings
    // logged: what RetiraDevolucoes drew for it before block C (the k-th
    // row of a key and item gets the k-th draw), else, for a return that
    // look-up did not see, a draw made here (Retira).
    TLinhaDevolucao CreditoDaVenda(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                   const TVendaDevolvida& venda);
    // A returned item whose sale decides, as its draw needs it.
    struct TRetiradaDevolucao {
        QDate Data;      // the return's issue date
        int Linha = 0;   // its stored row's ID (0: not known)
        int Posicao = 0; // the item's place among the drawing items of its row
        QString Chave;   // the return's key
        int nItem = 0;
        QString Numero; // the return's number
        TVendaDevolvida Venda;
        TLinhaDevolucao Pedida; // LinhaDaVenda
        QString Acima;          // LinhaDaVenda's warning of a return above its sale
    };
    // The draw of a returned item of the row `linha`, its line asked of the sale (LinhaDaVenda).
    static TRetiradaDevolucao Retirada(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                       const TVendaDevolvida& venda, int linha, int posicao);
    // What a draw gives a returned item: its line, and the warnings of the
    // item as (title, text), in order.
    struct TCreditoRetirado {
        TLinhaDevolucao Linha;
        QList<QPair<QString, QString>> Avisos;
    };
    // Takes the returned item's line from what the returns drawn before it
    // left of the base of the sale items it shares. A return that finds
    // nothing left of a taxed base is 98 without credit, its warning naming
    // the returns that took the base; `anterior` names this one, in later
    // warnings, as a return of an earlier period with its date.
    TCreditoRetirado Retira(const TRetiradaDevolucao& r, bool anterior);
    // Before block C writes its documents, for a non-cumulative store: the
    // stored returns dated before the period that draw on a sale one of the
    // period's returns draws on (and on the sales those draw on) draw
    // first, without a word, by date, then row, then item; then the
    // period's returns draw in the same order, their draws kept by "key|nItem"
    // for CreditoDaVenda. The file's order of lines is the reading's, as
    // always. A row whose returned-keys column (Referencias) is not filled
    // is looked up by its XML.
    void RetiraDevolucoes(const TConversoesBlocoC& conversoes);
    // The drawing items of the authorised rows of `q` (ID, Origem, XML), in
    // their order, added to `retiradas`; a row of `lidas` is passed over, and
    // every row read is added to it. A text that cannot be read is passed
    // over (block C reports it for a row of the period).
    void LeRetiradas(QSqlQuery& q, const TConversoesBlocoC& conversoes, QSet<int>& lidas,
                     std::vector<TRetiradaDevolucao>& retiradas);
    // The warning of a returned item that takes no credit because its sale
    // does not decide: the document, the item, why, and what to do.
    void AvisaDevolucaoSemCredito(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                  const TVendaDevolvida& venda);
    // A warning of a returned item: the document, the item, then `texto`.
    void AvisaItemDevolvido(const QString& titulo, const nfe::TNFe& NFe, const QString& chave,
                            const nfe::TDetCollectionItem& det, const QString& texto);
    // Once per return and sale: the warning of a return whose emitter is not
    // the customer of a sale it draws on (a sale naming a customer).
    void AvisaOutroParticipante(const nfe::TNFe& NFe, const QString& chave, const TVendaDevolvida& venda);
    // A stored issued NF-e of the store of one key, read once per run: its
    // items when it is authorised; the situation of its row otherwise.
    struct TVendaArmazenada {
        bool Autorizada = false;
        QString Situacao; // of a row that is not authorised
        std::vector<TItemVendido> Itens;
    };
    // The store's issued NF-e of that key; none when the store has no such document.
    const std::optional<TVendaArmazenada>& VendaArmazenada(const QString& chave);

    // ---- every regime ----
    void Gera_Bloco_0();
    void Gera_Registro_0200_190();
    // 0500, after every other block: only when the store has an account and
    // a record of the file names it.
    void Gera_Registro_0500();
    // The account a record names in COD_CTA: the store's, the dispensation
    // text when its field holds that, empty when it has none. Every block
    // takes it from here, so that 0500 is written exactly when the file
    // names an account.
    QString ContaDoRegistro();
    // 0110 COD_TIPO_CONT from block M, once it is written: "2" when an
    // M210/M610 is of a differentiated or per-unit rate (02, 03, 52, 53).
    void Define_Tipo_Contribuicao();
    void Gera_Bloco_1();
    // Block M: the consolidated computation from block F's groups, or the
    // detailed regimes' one (in its own file).
    void Gera_Bloco_M();
    void Gera_Bloco_M_Consolidado();
    void Gera_Bloco_M_Detalhado();

    // ---- block M writers that both regimes share ----

    // The nature of a receipt by the code's official table: for "04" the
    // store's M410 (PIS) or M810 (COFINS) code, for "06" "219" (of the
    // zero-rate table, whatever the product), for an export of services
    // under "08" kNaturezaExportacaoServicos, for any other receipt of "07",
    // "08" or "09" the generic "999" of the code's table; any other code
    // gives an empty text.
    QString NaturezaDaReceita(const QString& cst, bool cofins, bool exportacaoServicos) const;
    // One M400 per PIS code (in code order) with the sum of its receipts and
    // one M410 per nature under it, then the same for COFINS in M800/M810.
    // Receipts whose sum is not above zero are left out; an empty nature is
    // written empty and logged by code, a generic one logged with its amount.
    void Gera_Receitas_Sem_Incidencia(const QList<TReceitaSemIncidencia>& pis,
                                      const QList<TReceitaSemIncidencia>& cofins);
    // M205 and M605 with the store's revenue codes: `numCampo` is the field
    // of M200/M600 the debit belongs to ("12": the cumulative contribution to
    // pay). An empty code, and a code of the other regime's contributions,
    // is logged, naming the window where it is set.
    void Gera_Receitas_M205_M605(const QString& numCampo, const platform::Currency& pis,
                                 const platform::Currency& cofins);
    // The amounts of M200/M600: every field zero but the cumulative
    // contribution of the period, the one to pay and the total to pay.
    static void TotaisCumulativos(contrib::TCamposTotalContribuicao& r, const platform::Currency& contribuicao);
    // M210/M610 of the basic rate without their own rate fields: the gross
    // receipt, the base and the contribution.
    static void ContribuicaoCumulativa(contrib::TCamposContribuicao& r, const platform::Currency& receita,
                                       const platform::Currency& base, const platform::Currency& contribuicao);

    // ---- stored documents, read once per run for every block ----

    // Reads every stored row of the period once, parsing each text with the
    // reader it needs, into m_documentos. `porNFe`, when given, sees each
    // parsed NF-e of a row of block C with its record as it is read, in the
    // order block C writes them; a text that cannot be read comes as null
    // (its message raised there).
    using TLeitorNFe = std::function<void(const TDocumentoLido&, const nfe::TNFe*, const TNFeLida*)>;
    void LeDocumentos(const TLeitorNFe& porNFe = {});
    // The rows that satisfy `filtro`, shown as the progress gauge's maximum.
    template <typename F> int MostraProgressoDe(F filtro) {
        int n = 0;
        for (const TDocumentoLido& d : m_documentos)
            n += filtro(d) ? 1 : 0;
        m_acomp->MostraProgresso(n);
        return n;
    }

    // Sets the run's NFS-e component up, so that a provider that cannot be
    // set up fails the run before its documents are read (the readers of
    // the month's rows set up their own alike, and read the NFS-e).
    void ConfiguraNFSe();
    // The NF-e list of the walk's current row (its stored NF-e/NFC-e text,
    // read ahead); a text that cannot be read or holds no NF-e raises
    // EDocumentoGeracao naming the row.
    nfe::TNotasFiscais& CarregaNFe(geracao::TLinhasAdiante& leitura, const geracao::TLinhaDoMes& linha);

    // ---- CdsF550 and Cds1900, filled for blocks F and 1 ----
    enum class TAgrupamentoF550 {
        BlocoF, // bases zero for codes without a base
        Bloco1, // the series also keys a group; documents are counted
    };
    struct TGrupoF550 {
        contrib::TCstPis CST_PIS = contrib::TCstPis::stpisNenhum;
        contrib::TCstCofins CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        double VL_REC_COMP = 0;
        double VL_DESC = 0; // the unconditional discounts, of PIS and COFINS alike
        double VL_BC_PIS = 0;
        double VL_BC_COFINS = 0;
        double ALIQ_PIS = 0;
        double ALIQ_COFINS = 0;
        QString COD_MOD;
        int CFOP = 0;
        QString COD_CTA;
        QString INFO_COMPL;
        int SERIE = 0;
        int QTD = 0;
        bool EXPORTACAO = false; // the NFS-e of an export of services
    };
    // Empties CdsF550 and Cds1900 and fills both, in one pass, from the
    // authorised issued documents of the period: each item joins its block
    // F group and its block 1 group.
    void AgrupaDocumentosEmitidos();
    // A group of CdsF550 or Cds1900.
    TGrupoF550 GrupoF550(const platform::TWorkTable& t, int linha) const;
    struct TColunasF550;

    void log(const QString& separador, const QString& texto);

    QSqlDatabase m_db;
    TAcompanhamentoGeracao m_semAcompanhamento;
    TAcompanhamentoGeracao* m_acomp;
    geracao::TLogGeracao m_registro; // every line of the run, its warnings counted
    nfse::TAjustesNFSe m_ajustesNFSe;
    std::unique_ptr<contrib::TSPEDPisCofins> m_sped;
    std::unique_ptr<nfse::TNFSeX> m_nfse;
    TOpcoesGeracaoPisCofins m_opcoes;
    TLojaGeracaoPisCofins m_loja;
    geracao::TValidacaoGeracao m_validacao;
    platform::TDateTime m_dtIni = 0;
    platform::TDateTime m_dtFin = 0;
    bool m_contaNomeada = false; // a record of this run named the store's account
    // The PIS/COFINS credit balances this month leaves (block M), stored
    // once its file is written whole (GravaSaldosDoPeriodo).
    QList<registers::TSaldoPeriodo> m_saldosDoPeriodo;
    void GravaSaldosDoPeriodo();
    // The month's stored rows of the run (LeDocumentos), emptied when it ends.
    std::vector<TDocumentoLido> m_documentos;
    // The received CFOPs of the run without a conversion row (block C).
    geracao::TCfopsSemConversao m_semConversao;
    // Block C's sales answered by customers' returns, by key, and the lines
    // it gave those returns' items, by "key|nItem".
    QHash<QString, std::optional<TVendaArmazenada>> m_vendas;
    QHash<QString, TLinhaDevolucao> m_devolucoesDeClientes;
    // What the returns drawn in the run (those of earlier periods, then the
    // period's) left of a sale item's bases, by "sale key|nItem", and the
    // numbers of the returns that took some; the returns warned of another
    // party, by "return key|sale key".
    struct TSaldoDaVenda {
        platform::Currency Pis;
        platform::Currency Cofins;
        QStringList Devolucoes;
        QStringList Anteriores; // the returns of earlier periods that took some: "number (date)"
    };
    QHash<QString, TSaldoDaVenda> m_saldosDasVendas;
    // The period's draws (RetiraDevolucoes), by "return key|nItem", in row order.
    QHash<QString, QList<TCreditoRetirado>> m_creditosRetirados;
    QSet<QString> m_outrosParticipantes;
};

} // namespace pis_cofins
