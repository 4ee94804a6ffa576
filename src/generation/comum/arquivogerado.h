#pragma once

// The log of one generation run, from its start line to its end: the lines
// in between with their warnings counted, and the end of a run that wrote its
// file (the file's path, the message tab, the folder) or of one that stopped.

#include "platform/acompanhamento.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>

namespace geracao {

// Whether a line's text is a warning: the run goes on and writes its file,
// but something in it needs the user ("Atenção! ...").
bool EhAviso(const QString& texto);

// "1 aviso", "3 avisos".
QString QuantosAvisos(int avisos);

// "Este arquivo não pode ser transmitido": the sentence of a warning about a
// file the validator refuses as it is, whatever the user checks.
QString FraseNaoTransmitir();
// Whether a warning says so (FraseNaoTransmitir).
bool ImpedeTransmissao(const QString& aviso);

// An amount as the log lines write it: two decimals and a comma ("82,00").
QString TextoValor(double v);
QString TextoValor(const platform::Currency& v);

// "1 documento", "12 documentos".
QString QuantosDocumentos(int documentos);
// The warning of a file that holds no document of the period.
QString AvisoArquivoSemDocumentos();

// How many of a run's warnings its end box quotes; it counts the others.
inline constexpr int AvisosNaCaixa = 3;

// The two documents that identify a person or company in a file.
enum class TTipoDocumento { Cnpj, Cpf };

// "CNPJ", "CPF".
QString NomeDocumento(TTipoDocumento tipo);

// The log lines of one run of a generation named `processo` ("SPED PIS/COFINS
// geração arquivo"). Every line of the run goes through Registra, so that
// its end knows how many warnings the run logged, wherever they came from.
class TLogGeracao {
public:
    TLogGeracao(platform::TAcompanhamento& acompanhamento, QString processo);

    // "Processo iniciado... <processo>" after `separador`; the count starts
    // again.
    void Inicia(const QString& separador);
    // A time-stamped line (LinhaLog); a warning is kept for the end box.
    void Registra(const QString& separador, const QString& texto);

    // A CNPJ or CPF that a register of the file carries, checked by its
    // check digits as the writers check it (sped::funChecaCNPJ, the
    // alphanumeric CNPJ included; sped::funChecaCPF): when they do not match,
    // the warning "Atenção! CNPJ <numero> do <registros> (<de quem>) ..."
    // ("CPF" for a CPF; "dos registros 0000 e 0140" for more than one) with
    // `correcao` (what to do), kept as every warning. The file is still
    // written. An empty number is not checked.
    void ConfereDocumento(TTipoDocumento tipo, const QString& registros, const QString& deQuem, const QString& numero,
                          const QString& correcao);

    // The end of a run that wrote `arquivo` into `pasta`, a file of
    // `documentos` stored documents of the period: with none, and
    // `avisaSemDocumentos`, the warning AvisoArquivoSemDocumentos first; then
    // "Processo concluído... <processo> (N documentos no arquivo)" (with
    // ": N avisos ..." when the run logged any), "Arquivo gravado em: " and
    // the path, and the message tab to the front.
    void Conclui(const QString& pasta, const QString& arquivo, int documentos, bool avisaSemDocumentos = true);
    // Before Conclui: a line of the run (what its file holds, when that
    // needs saying) logged before the end line and shown in the end box
    // under the file's path, the box shown whatever else.
    void Resumo(const QString& texto) { m_resumo = texto; }
    // After Conclui, once the run let go of its lock: `pasta` in the
    // desktop's file manager, then a box when the run logged warnings or no
    // file manager answered (in which folder the file is). The box quotes
    // the run's warnings below the file's path, those that keep the file from
    // being transmitted first, at most AvisosNaCaixa of them, and says how
    // many the run logged; it asks to check them before the file is
    // transmitted unless one of them says that it cannot be.
    void MostraConclusao();
    // The end of a run that stopped: `motivo` when there is one (the box of
    // a refused choice or command says the same), then "Processo encerrado
    // com erros... <processo>" (LinhaEncerrada), and the message tab to the
    // front.
    void Encerra(const QString& motivo = {});

private:
    platform::TAcompanhamento& m_acomp;
    QString m_processo;
    QStringList m_avisos; // the warnings' texts, in the log's order
    QString m_pasta;      // of the last Conclui
    QString m_arquivo;    // of the last Conclui
    QString m_resumo;     // Resumo, until the next Inicia
};

// Block 0 of either file: the store's CNPJ (in `registrosLoja`, "registro
// 0000" or "registros 0000 e 0140"), its accounting office's CNPJ and its
// accountant's CPF (0100), all read from the back office's store.
void ConfereDocumentosDaLoja(TLogGeracao& registro, const QString& registrosLoja, const QString& cnpjLoja,
                             const QString& cnpjEscritorio, const QString& cpfContador);
// A 0150 participant's CNPJ/CPF as the register writes it (14 characters in
// its CNPJ field, any other number in its CPF field): of a party of the
// stored documents, or the CNPJ of a financial institution of register 1601
// (`instituicao`).
void ConfereDocumentoParticipante(TLogGeracao& registro, const QString& codigo, const QString& nome,
                                  const QString& documento, bool instituicao = false);
// A 0150 participant abroad whose document gives no country: the register
// is written without COD_PAIS, which the accountant fills in.
void AvisaParticipanteSemPais(TLogGeracao& registro, const QString& codigo, const QString& nome);

} // namespace geracao
