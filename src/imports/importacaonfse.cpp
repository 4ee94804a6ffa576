#include "importacaonfse.h"
#include "esquema.h"

#include "nfse/arquivo_nfse.h"
#include "platform/consulta.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/ui.h"
#include "travadocumentos.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <new>

namespace importacao {

namespace {

// The net value a document gives, or the one computed from its amounts
// when it gives none.
double valorLiquido(const nfse::TNFSe& n) {
    const double liquido = n.ValoresNfse.ValorLiquidoNfse;
    if (liquido == 0 && n.Servico.Valores.ValorServicos > 0)
        return platform::RoundABNT(n.Servico.Valores.ValorLiquidoNfse, 2);
    return liquido;
}

} // namespace

double ValorDaNFSe(const nfse::TNFSe& n) {
    double valor = valorLiquido(n);
    if (n.Servico.Valores.IssRetido == nfse::TnfseSituacaoTributaria::stRetencao)
        valor += n.ValoresNfse.ValorIss;
    return valor;
}

bool NFSeSemValor(const nfse::TNFSe& n) {
    return n.ValoresNfse.ValorLiquidoNfse == 0 && !(n.Servico.Valores.ValorServicos > 0);
}

namespace {

const QString kSeparador = QStringLiteral("- ");

QString situacao(nfse::TStatusNFSe s) {
    switch (s) {
    case nfse::TStatusNFSe::snNormal:
        break;
    case nfse::TStatusNFSe::snCancelado:
        return QStringLiteral("CANCELADA");
    case nfse::TStatusNFSe::snSubstituido:
        return QStringLiteral("SUBSTITUIDO");
    }
    return QStringLiteral("AUTORIZADA");
}

// The documents of one file; a file that yields none raises
// platform::Exception with the reason. Running out of memory raises
// std::bad_alloc, which ends the import.
QList<nfse::TDocumentoNFSe> documentosDoArquivo(const QString& caminho) {
    const TArquivoLido lido = LeArquivoXml(caminho, LimiteArquivoNFSe);
    if (!lido.Lido())
        throw platform::Exception(lido.Motivo);
    return nfse::DocumentosDoArquivo(lido.Dados);
}

// "a NFS-e" of a file with one; "a 2ª NFS-e do arquivo" of a file with more.
QString qualNFSe(int indice, qsizetype total) {
    return total == 1 ? QStringLiteral("a NFS-e") : QStringLiteral("a %1ª NFS-e do arquivo").arg(indice + 1);
}

// What the end box adds to the import's end: the NFS-e of another provider
// or of none.
QString outroPrestadorNaoImportado(int outroPrestador) {
    if (outroPrestador == 1)
        return QStringLiteral("\n1 NFS-e de outro prestador ou sem prestador não foi importada.");
    if (outroPrestador > 1)
        return QStringLiteral("\n%1 NFS-e de outro prestador ou sem prestador não foram importadas.")
            .arg(outroPrestador);
    return QString();
}

} // namespace

TImportacaoNFSe::TImportacaoNFSe(QSqlDatabase conexao, TLogImportacao& log, nfse::TAjustesNFSe ajustes)
    : m_tabela(std::move(conexao)), m_log(log), m_ajustes(std::move(ajustes)) {}

QString TImportacaoNFSe::FimParada() {
    return QStringLiteral("Processo interrompido a pedido do usuário...XMLs NFS-e importados até aqui");
}

QString TImportacaoNFSe::ComplementoParada() {
    return QStringLiteral("\nOs documentos gravados foram mantidos; os demais arquivos da pasta não foram lidos: "
                          "importe a pasta de novo para gravá-los.");
}

QString TImportacaoNFSe::LinhaInicial() {
    return QStringLiteral("Processo iniciado...Sped PIS/COFINS Importação XML NFS-e");
}

TResultadoImportacaoNFSe TImportacaoNFSe::Executa(const TLojaImportacao& loja) {
    m_gravados = m_repetidos = m_canceladas = m_ignorados = m_outroPrestador = 0;
    m_log.LimpaLog();
    Registra(m_log, kSeparador, LinhaInicial());
    const QString escolhido =
        platform::UI().openFile(QStringLiteral("Abrir"), QString(), QStringLiteral("Arquivo XML|*.XML||*.*"));
    if (escolhido.isEmpty())
        return TResultadoImportacaoNFSe::Cancelada;
    return ImportaPasta(loja, QFileInfo(escolhido).absolutePath());
}

TResultadoImportacaoNFSe TImportacaoNFSe::ImportaPasta(const TLojaImportacao& loja, const QString& pasta) {
    m_gravados = m_repetidos = m_canceladas = m_ignorados = m_outroPrestador = 0;
    int avisos = 0; // lines of documents or files passed over
    const QString& cnpjLoja = loja.CNPJ_COMPLETO;
    const QStringList arquivos = ArquivosXml(pasta);
    const QDir dir(pasta);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));

    QString atual; // the file being read, named by every failure
    auto falha = [&](const QString& erro) {
        m_log.EscondeProgresso();
        const QString texto = atual.isEmpty() ? erro : QStringLiteral("arquivo ") + atual + QStringLiteral(": ") + erro;
        Registra(m_log, kSeparador, QStringLiteral("Processo com erro: ") + texto);
        platform::ShowMessage(QStringLiteral("Erro: ") + texto);
        TemErro(m_log);
        return TResultadoImportacaoNFSe::Interrompida;
    };
    // The walk cannot go on: why (after `prefixo`), the log check, the end
    // line with the counts, and why again in the box.
    auto paraComErro = [&](const QString& motivo, const QString& prefixo) {
        m_log.EscondeProgresso();
        Registra(m_log, kSeparador, prefixo + motivo);
        TemErro(m_log);
        EncerraImportacao(m_log, kSeparador, QStringLiteral("Processo concluido...XMLs NFS-e importado com erro"),
                          {m_gravados, m_repetidos, m_ignorados, m_canceladas},
                          outroPrestadorNaoImportado(m_outroPrestador) + QStringLiteral("\n") + motivo);
        return TResultadoImportacaoNFSe::Interrompida;
    };
    // A document the store took ends the walk.
    auto recusa = [&](const QString& texto) {
        m_log.EscondeProgresso();
        Registra(m_log, kSeparador, texto);
        TemErro(m_log);
        return TResultadoImportacaoNFSe::Recusada;
    };
    auto ignora = [&](const QString& motivo) {
        RegistraArquivoIgnorado(m_log, kSeparador, atual, motivo);
        ++avisos;
    };

    // The provider is the store; a store without CNPJ cannot be compared.
    // Another provider's document, or one without, is named and passed over.
    auto deOutroPrestador = [&](const QString& numero, const QString& cpfCnpj) {
        const QString prestador = platform::CNPJAlfanumerico(cpfCnpj);
        if (!prestador.isEmpty() && (cnpjLoja.isEmpty() || prestador == cnpjLoja))
            return false;
        Registra(m_log, kSeparador,
                 prestador.isEmpty()
                     ? QStringLiteral("Atenção! NFS-e sem prestador na importação de saída - Nº NFS-e: ") + numero
                     : QStringLiteral("Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: %1 - "
                                      "Prestador: %2")
                           .arg(numero, prestador));
        ++avisos;
        ++m_outroPrestador;
        return true;
    };
    // A stored row cancelled by a document that came after it.
    auto cancela = [&](const TDocumentoImportado& gravada, bool substituida) {
        m_tabela.CancelaNFSe(gravada);
        Registra(m_log, kSeparador,
                 QStringLiteral("NFS-e nº %1 de %2, tomador %3, %4 depois de importada: gravada como CANCELADA")
                     .arg(gravada.Numero, gravada.Data_Emissao.toString(QStringLiteral("dd/MM/yyyy")),
                          gravada.CNPJ_CPF.isEmpty() ? QStringLiteral("não informado") : gravada.CNPJ_CPF,
                          substituida ? QStringLiteral("substituída") : QStringLiteral("cancelada")));
        ++m_canceladas;
    };
    // A cancellation given alone names its NFS-e by number: it applies to
    // the one row of that number; none or several are named in the log.
    auto cancelaPeloNumero = [&](const QString& numero) {
        TDocumentoImportado chave;
        chave.Origem = QStringLiteral("Saida");
        chave.Modelo = 98;
        chave.Numero = numero;
        chave.Loja = loja.COD_LOJA;
        const QList<TDocumentoImportado> gravadas = m_tabela.NFSeDoNumero(chave);
        if (gravadas.size() != 1) {
            QStringList tomadores;
            for (const TDocumentoImportado& g : gravadas)
                tomadores << g.CNPJ_CPF;
            Registra(m_log, kSeparador,
                     gravadas.isEmpty()
                         ? QStringLiteral("Cancelamento de NFS-e não importada - Nº NFS-e: ") + numero
                         : QStringLiteral("Cancelamento não aplicado - Nº NFS-e: %1: %2 NFS-e importadas "
                                          "com esse número (tomadores %3)")
                               .arg(numero)
                               .arg(gravadas.size())
                               .arg(tomadores.join(QStringLiteral(", "))));
            ++avisos;
            return false;
        }
        if (gravadas.front().Situacao == QLatin1String("CANCELADA"))
            ++m_repetidos;
        else
            cancela(gravadas.front(), false);
        return true;
    };

    bool parada = false; // the user asked the import to stop
    try {
        // One import of a store at a time, from every station. It is let go
        // before any box.
        const TTravaDocumentos trava(m_tabela.Conexao(), loja.COD_LOJA);
        // A database of an earlier version is brought to this one first.
        m_tabela.AtualizaEstrutura([&](const QString& linha) {
            Registra(m_log, kSeparador, linha);
            m_log.ProcessaEventos();
        });
        nfse::ConfiguraNFSe(m_componente, m_ajustes);
        nfse::TNotasFiscais& notas = m_componente.NotasFiscais();
        for (const QString& nome : arquivos) {
            m_log.ProcessaEventos();
            // Between two files: the last file's documents are stored.
            if (m_log.ParadaPedida()) {
                parada = true;
                break;
            }
            atual = nome;
            QList<nfse::TDocumentoNFSe> documentos;
            try {
                documentos = documentosDoArquivo(dir.filePath(nome));
            } catch (const platform::Exception& e) {
                ignora(e.message());
            }

            int aproveitados = 0;            // documents stored, or found stored before
            int outroPrestadorNoArquivo = 0; // documents of another provider or of none
            for (int i = 0; i < documentos.size(); ++i) {
                const nfse::TDocumentoNFSe& documento = documentos.at(i);
                if (!documento.NumeroCancelado.isEmpty()) {
                    if (deOutroPrestador(documento.NumeroCancelado, documento.PrestadorCancelado))
                        ++outroPrestadorNoArquivo;
                    else if (cancelaPeloNumero(documento.NumeroCancelado))
                        ++aproveitados;
                    continue;
                }
                notas.Clear();
                try {
                    if (documento.Elemento)
                        notas.LoadFromNode(documento.Xml, *documento.Elemento);
                    else
                        notas.LoadFromString(documento.Xml);
                } catch (const platform::Exception& e) {
                    ignora(qualNFSe(i, documentos.size()) + QStringLiteral(" não pôde ser lida: ") + e.message());
                    continue;
                }
                const nfse::TNotaFiscal& nota = *notas[0];
                const nfse::TNFSe& n = nota.NFSe;
                const QString numero = n.Numero.trimmed();
                if (numero.isEmpty()) {
                    ignora(qualNFSe(i, documentos.size()) + QStringLiteral(" não tem número"));
                    continue;
                }

                TDocumentoImportado doc;
                doc.Origem = QStringLiteral("Saida");
                doc.Modelo = 98;
                doc.Numero = n.Numero;
                doc.Data_Emissao = platform::QDateTimeFromDateTime(n.DataEmissao);
                doc.Valor = ValorDaNFSe(n);
                // A replaced document is no receipt: its replacement is the one in force.
                const bool substituida = documento.Substituida || !n.NfseSubstituidora.trimmed().isEmpty();
                doc.Situacao = substituida ? QStringLiteral("CANCELADA") : situacao(n.SituacaoNfse);
                doc.XML = nota.XmlNfse();
                doc.CNPJ_CPF = n.Tomador.IdentificacaoTomador.CpfCnpj;
                doc.Razao_Social = n.Tomador.RazaoSocial;
                doc.Loja = loja.COD_LOJA;

                // An empty taker is no match for a store without CNPJ.
                if (!cnpjLoja.isEmpty() && doc.CNPJ_CPF == cnpjLoja)
                    return recusa(QStringLiteral("Atenção! NFS-e de entrada na importação de saída - Nº NFS-e: ") +
                                  n.Numero);
                if (deOutroPrestador(n.Numero, n.Prestador.IdentificacaoPrestador.CpfCnpj)) {
                    ++outroPrestadorNoArquivo;
                    continue;
                }
                if (NFSeSemValor(n)) {
                    ignora(QStringLiteral("NFS-e nº %1 sem valor (nem valor líquido nem valor dos serviços)")
                               .arg(n.Numero));
                    continue;
                }

                // A cancellation or replacement of a document stored before (in an
                // earlier file or earlier in this one) cancels the stored row.
                const std::optional<QString> gravada = m_tabela.InsereNFSeSeNova(doc);
                if (!gravada) {
                    ++m_gravados;
                } else if (doc.Situacao == QLatin1String("CANCELADA") && *gravada != doc.Situacao) {
                    cancela(doc, substituida);
                } else {
                    ++m_repetidos;
                }
                ++aproveitados;
            }
            // A file whose documents are all of other providers is counted by them.
            if (aproveitados == 0 && (documentos.isEmpty() || outroPrestadorNoArquivo < documentos.size()))
                ++m_ignorados;
            m_log.AvancaProgresso();
        }
    } catch (const platform::EErroSql& e) {
        if (!e.ConexaoPerdida())
            return falha(e.message());
        // The lock went with the connection; every row stored before stays.
        return paraComErro(MotivoConexaoPerdidaImportacao(atual, m_gravados), QString());
    } catch (const ETravaOcupada& e) {
        // Refused as every command is: why, then the end line with the
        // counts, and why in the box.
        RegistraRecusa(m_log, kSeparador, e.message(),
                       FimComContagem(LinhaEncerrada(NomeDoProcesso(LinhaInicial())),
                                      {m_gravados, m_repetidos, m_ignorados, m_canceladas}));
        platform::ShowMessage(e.message());
        return TResultadoImportacaoNFSe::Ocupada;
    } catch (const EAtualizacaoDoBanco& e) {
        return paraComErro(e.message(), QStringLiteral("Processo com erro: "));
    } catch (const platform::Exception& e) {
        return falha(e.message());
    } catch (const std::bad_alloc&) {
        // Unwound: what the walk held is freed and its lock released; every
        // row it stored stays.
        return paraComErro(MotivoMemoriaInsuficiente(atual), QStringLiteral("Processo com erro: "));
    } catch (const std::exception& e) {
        return falha(QString::fromLocal8Bit(e.what()));
    }

    m_log.EscondeProgresso();
    if (parada) {
        EncerraImportacao(m_log, kSeparador, FimParada(), {m_gravados, m_repetidos, m_ignorados, m_canceladas},
                          outroPrestadorNaoImportado(m_outroPrestador) + ComplementoParada());
        return TResultadoImportacaoNFSe::Parada;
    }
    const bool erros = avisos > 0 && TemErro(m_log);
    const QString fim = erros ? QStringLiteral("Processo concluido...XMLs NFS-e importado com erro")
                              : QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso");
    EncerraImportacao(m_log, kSeparador, fim, {m_gravados, m_repetidos, m_ignorados, m_canceladas},
                      outroPrestadorNaoImportado(m_outroPrestador));
    return erros ? TResultadoImportacaoNFSe::ComErros : TResultadoImportacaoNFSe::Sucesso;
}

} // namespace importacao
