/*
 * Keeps the log of a generation run and words its ending. A run calls Inicia, which clears the
 * previous warnings, then logs through Registra, and ends with Conclui or Encerra. Registra keeps
 * the warnings' texts in m_avisos, from which Conclui takes the count and MostraConclusao the
 * quotes. MostraConclusao needs Conclui first, because it reads the folder and path stored there.
 * The document and country checks log through the same object, so their warnings are counted too.
 */
#include "arquivogerado.h"

#include "imports/logimportacao.h"
#include "platform/ui.h"
#include "sped/txt/validators.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace geracao {

namespace {

QString arquivoGravado(const QString& arquivo) {
    return QStringLiteral("Arquivo gravado em: ") + QDir::toNativeSeparators(arquivo);
}

// The end line of a finished run of `documentos` that logged `avisos`
// warnings.
QString linhaFinal(const QString& processo, int documentos, int avisos) {
    const QString fim = QStringLiteral("Processo concluído... ") + processo + QStringLiteral(" (") +
                        QuantosDocumentos(documentos) + QStringLiteral(" no arquivo)");
    // With 12 documents and 3 warnings the line goes on after "(12 documentos no arquivo)" with ":
    // 3 avisos" and the hint to the lines above; without warnings it stops at the documents.
    if (avisos <= 0)
        return fim;
    return fim + QStringLiteral(": ") + QuantosAvisos(avisos) + QStringLiteral(" (linhas \"Atenção!\" acima)");
}

// The end box of a finished run: the file's path, the run's warnings (see
// TLogGeracao::MostraConclusao); `pasta` is named when no file manager
// showed it.
QString mensagemFinal(const QString& pasta, const QString& arquivo, const QString& resumo, const QStringList& avisos,
                      bool pastaAberta) {
    QString texto = arquivoGravado(arquivo);
    if (!resumo.isEmpty())
        texto += QStringLiteral("\n\n") + resumo;
    if (!avisos.isEmpty()) {
        // those that keep the file from being transmitted first
        QStringList primeiros = avisos;
        // The stable partition keeps the log's order inside each group and puts the blocking
        // warnings in front, so the first element alone tells whether any of them blocks the
        // transmission. It works on a copy; avisos stays whole for the count below.
        std::stable_partition(primeiros.begin(), primeiros.end(), ImpedeTransmissao);
        const bool transmissivel = !ImpedeTransmissao(primeiros.first());
        primeiros = primeiros.mid(0, AvisosNaCaixa);
        for (const QString& a : std::as_const(primeiros))
            texto += QStringLiteral("\n\n") + a;
        const qsizetype n = avisos.size();
        texto += QStringLiteral("\n\nA geração registrou ") + QuantosAvisos(static_cast<int>(n)) +
                 QStringLiteral(" na aba Mensagens");
        // Five warnings give three quotes and "(os 3 acima e mais 2)"; with three or fewer nothing
        // was left out and the remark is dropped.
        if (n > primeiros.size())
            texto += QStringLiteral(" (os %1 acima e mais %2)").arg(primeiros.size()).arg(n - primeiros.size());
        // Asking the user to check the warnings before transmitting would contradict a quoted
        // warning that the file cannot be transmitted, so the sentence just ends.
        if (!transmissivel)
            texto += QLatin1Char('.');
        else
            texto += n == 1 ? QStringLiteral(": confira-o antes de transmitir o arquivo.")
                            : QStringLiteral(": confira-os antes de transmitir o arquivo.");
    }
    if (!pastaAberta)
        texto += QStringLiteral("\n\nO arquivo está na pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(".");
    return texto;
}

// "do registro 0100", "dos registros 0000 e 0140".
QString doRegistro(const QString& registros) {
    // The article follows the noun's number: only a text that starts with "registros " takes
    // "dos", so callers pass the noun together with the register numbers.
    return (registros.startsWith(QStringLiteral("registros ")) ? QStringLiteral("dos ") : QStringLiteral("do ")) +
           registros;
}

} // namespace

QString NomeDocumento(TTipoDocumento tipo) {
    return tipo == TTipoDocumento::Cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
}

bool EhAviso(const QString& texto) {
    // The opening word is the only mark of a warning: a text with "Atenção!" further in is logged
    // but neither counted nor quoted.
    return texto.startsWith(QStringLiteral("Atenção!"));
}

QString QuantosAvisos(int avisos) {
    return avisos == 1 ? QStringLiteral("1 aviso") : QStringLiteral("%1 avisos").arg(avisos);
}

QString TextoValor(double v) {
    // QString::number writes a point in any locale and no thousands separator, so replacing the
    // point is enough: 1234.5 becomes "1234,50".
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TextoValor(const platform::Currency& v) {
    return TextoValor(v.toDouble());
}

QString QuantosDocumentos(int documentos) {
    return documentos == 1 ? QStringLiteral("1 documento") : QStringLiteral("%1 documentos").arg(documentos);
}

QString AvisoArquivoSemDocumentos() {
    return QStringLiteral("Atenção! O arquivo não tem nenhum documento: não há documento gravado da loja no período "
                          "escolhido, e o arquivo foi gravado sem movimento. Se o período teve compras ou vendas, "
                          "importe os XML do período (ou confira a loja e as datas) e gere o arquivo novamente.");
}

QString FraseNaoTransmitir() {
    return QStringLiteral("Este arquivo não pode ser transmitido");
}

bool ImpedeTransmissao(const QString& aviso) {
    // Looks for the sentence anywhere in the warning. Texts that insert it through
    // FraseNaoTransmitir, as AvisoLeiaute does, keep matching when its wording changes.
    return aviso.contains(FraseNaoTransmitir());
}

TLogGeracao::TLogGeracao(platform::TAcompanhamento& acompanhamento, QString processo)
    : m_acomp(acompanhamento), m_processo(std::move(processo)) {}

void TLogGeracao::Inicia(const QString& separador) {
    // A reused object must not carry warnings or a summary into the next run. Clearing comes
    // before the start line, which itself goes through Registra.
    m_avisos.clear();
    m_resumo.clear();
    Registra(separador, importacao::LinhaIniciada(m_processo));
}

void TLogGeracao::Registra(const QString& separador, const QString& texto) {
    // The text is tested without its separator: with "- " in front it would no longer start with
    // the marker.
    if (EhAviso(texto))
        m_avisos << texto;
    m_acomp.AdicionaLinha(importacao::LinhaLog(separador, texto));
}

void TLogGeracao::ConfereDocumento(TTipoDocumento tipo, const QString& registros, const QString& deQuem,
                                   const QString& numero, const QString& correcao) {
    const bool confere = tipo == TTipoDocumento::Cpf ? sped::funChecaCPF(numero) : sped::funChecaCNPJ(numero);
    // An empty number passes whatever the check above answered, so optional documents raise no
    // warning.
    if (numero.isEmpty() || confere)
        return;
    // One arg call fills the five places in a single pass, so a "%1" inside a participant's name
    // is not taken for a place.
    Registra(QStringLiteral("- "), QStringLiteral("Atenção! %1 %2 %3 (%4) com dígitos verificadores que não "
                                                  "conferem: o validador recusa o arquivo. %5")
                                       .arg(NomeDocumento(tipo), numero, doRegistro(registros), deQuem, correcao));
}

void TLogGeracao::Conclui(const QString& pasta, const QString& arquivo, int documentos, bool avisaSemDocumentos) {
    // Logged before the end line, so that the count linhaFinal receives already includes this
    // warning.
    if (documentos == 0 && avisaSemDocumentos)
        Registra(QStringLiteral("- "), AvisoArquivoSemDocumentos());
    if (!m_resumo.isEmpty())
        Registra(QStringLiteral("- "), m_resumo);
    Registra(QStringLiteral("- "), linhaFinal(m_processo, documentos, static_cast<int>(m_avisos.size())));
    Registra(QStringLiteral("- "), arquivoGravado(arquivo));
    m_acomp.MostraAbaMensagens();
    m_pasta = pasta;
    m_arquivo = arquivo;
}

void TLogGeracao::MostraConclusao() {
    // The folder is opened first because the result decides both whether a box appears and whether
    // its text names the folder. With no warnings, no summary and the folder open, the run ends
    // without a box.
    const bool aberta = platform::UI().openFolder(m_pasta);
    if (!m_avisos.isEmpty() || !aberta || !m_resumo.isEmpty())
        platform::ShowMessage(mensagemFinal(m_pasta, m_arquivo, m_resumo, m_avisos, aberta) +
                              platform::FrasePastaDoLog(m_acomp.PastaDoLog(), QStringLiteral("\n\n")));
}

// Leaves m_pasta and m_arquivo as they were, so MostraConclusao belongs only after Conclui: here
// it would show an earlier run's file or empty paths.
void TLogGeracao::Encerra(const QString& motivo) {
    if (!motivo.isEmpty())
        Registra(QStringLiteral("- "), motivo);
    Registra(QStringLiteral("- "), importacao::LinhaEncerrada(m_processo));
    m_acomp.MostraAbaMensagens();
}

void ConfereDocumentosDaLoja(TLogGeracao& registro, const QString& registrosLoja, const QString& cnpjLoja,
                             const QString& cnpjEscritorio, const QString& cpfContador) {
    const QString retaguarda = QStringLiteral("Corrija-o no cadastro da loja no Quorix Retaguarda, escolha a loja de "
                                              "novo e gere o arquivo novamente.");
    // The three checks are independent: a store with two wrong numbers gets two warnings, and a
    // blank one gets none.
    registro.ConfereDocumento(TTipoDocumento::Cnpj, registrosLoja, QStringLiteral("a empresa"), cnpjLoja, retaguarda);
    registro.ConfereDocumento(TTipoDocumento::Cnpj, QStringLiteral("registro 0100"),
                              QStringLiteral("o escritório de contabilidade"), cnpjEscritorio, retaguarda);
    registro.ConfereDocumento(TTipoDocumento::Cpf, QStringLiteral("registro 0100"), QStringLiteral("o contador"),
                              cpfContador, retaguarda);
}

void ConfereDocumentoParticipante(TLogGeracao& registro, const QString& codigo, const QString& nome,
                                  const QString& documento, bool instituicao) {
    // An institution is checked as a CNPJ whatever the length of its number, and its warning names
    // it without the code.
    if (instituicao) {
        registro.ConfereDocumento(TTipoDocumento::Cnpj, QStringLiteral("registro 0150"),
                                  QStringLiteral("a instituição financeira %1").arg(nome), documento,
                                  QStringLiteral("Corrija-o no cadastro da instituição e gere o arquivo novamente."));
        return;
    }
    // The length alone picks the check: 14 characters mean CNPJ and anything else CPF, so a
    // 13-character number is checked and named as a CPF. An empty document also lands on CPF,
    // where ConfereDocumento lets it pass.
    const TTipoDocumento tipo = documento.size() == 14 ? TTipoDocumento::Cnpj : TTipoDocumento::Cpf;
    registro.ConfereDocumento(
        tipo, QStringLiteral("registro 0150"), QStringLiteral("o participante %1, %2").arg(codigo, nome), documento,
        QStringLiteral("O %1 vem do XML importado: confira o documento desse participante.").arg(NomeDocumento(tipo)));
}

// Warns unconditionally: the caller has to establish that the participant is abroad and has no
// country. The text lacks the FraseNaoTransmitir sentence, so the end box quotes it after the
// blocking warnings.
void AvisaParticipanteSemPais(TLogGeracao& registro, const QString& codigo, const QString& nome) {
    registro.Registra(QStringLiteral("- "),
                      QStringLiteral("Atenção! O participante %1 (%2) está no exterior e o documento não informa o "
                                     "país: o registro 0150 foi gravado sem o código do país. Informe-o no arquivo "
                                     "antes de transmiti-lo.")
                          .arg(codigo, nome));
}

} // namespace geracao
