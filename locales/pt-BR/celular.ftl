### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Fotos e vídeos
cat-mensagens = Mensagens
cat-whatsapp = WhatsApp
cat-contatos = Contatos
cat-chamadas = Chamadas
cat-gravacoes = Gravações
cat-arquivos = Arquivos

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Recebida
chamada-feita = Feita
chamada-perdida = Perdida
chamada-recusada = Recusada

## Nomes genéricos

celular = Celular
celular-android = Celular Android
sem-nome = Sem nome
conversa-sem-titulo = Conversa
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = Sem data
pasta-apagadas = Apagadas recentemente
pasta-lixeira = Lixeira
pasta-anexos = anexos
pasta-nao-existe = a pasta { $pasta } não existe
pasta-destino-invalida = o destino escolhido não é um caminho de pasta válido

## Arquivos de um salvamento

arquivo-relatorio = Relatório
arquivo-todas-conversas = Todas as conversas
arquivo-contatos = contatos
arquivo-chamadas = chamadas

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Nome|Empresa|Telefones|E-mails
csv-chamadas = Data|Tipo|Número|Nome|Duração (s)

## Erros

erro-io = Não consegui ler ou gravar um arquivo: { $detalhe }
erro-nao-e-backup = Esta pasta não parece um backup de iPhone feito no PC ({ $detalhe }).
erro-backup-incompleto = Este backup ficou pela metade. Faça um backup novo com o idevicebackup2 (pacote libimobiledevice-utils do Debian): com o iPhone ligado pelo cabo, rode { "idevicebackup2 backup --full" } seguido de uma pasta e tente de novo.
erro-pede-senha = Este backup é criptografado. Digite a senha que foi escolhida ao ativar a criptografia.
erro-senha-errada = A senha não abre este backup. Confira maiúsculas e minúsculas e tente de novo.
erro-formato = Encontrei um arquivo num formato que não reconheço: { $detalhe }
erro-banco = Não consegui ler um banco de dados do celular: { $detalhe }
erro-adb = Não consegui conversar com o celular pelo cabo: { $detalhe }
erro-cancelado = Cancelado.

## Android e adb

adb-resposta-invalida = resposta inválida do adb
adb-resposta-inesperada = resposta inesperada do adb
adb-recusou = o celular recusou o pedido
adb-celular-saiu = o celular se desconectou antes de terminar a resposta
adb-celular-calado = o celular parou de responder
adb-pedido-calado = o celular não respondeu a este pedido, embora ainda responda aos outros
adb-comando-interrompido = o celular interrompeu o comando antes de terminar a resposta
android-nao-libera = o aparelho não libera

## Ferramentas do Google (adb)

ferramentas-falha-download = não consegui baixar as ferramentas do Google: { $detalhe }
ferramentas-sem-adb = o pacote do Google não tem o adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db sem a tabela Files
backup-arquivo-sem-chave = arquivo sem chave num backup criptografado
backup-arquivo-sumiu = arquivo não está mais no backup
backup-blocos-incompletos = arquivo criptografado com tamanho que não fecha em blocos

## Avisos da leitura

aviso-android-contatos = Este celular não libera os contatos pelo cabo. Eles costumam estar na sua conta Google (https://contacts.google.com).
aviso-android-mensagens = Este celular não libera as mensagens SMS pelo cabo (acontece em muitos aparelhos recentes).
aviso-android-chamadas = Este celular não libera o histórico de chamadas pelo cabo.
aviso-android-contatos-incompleto = Não consegui ler todos os contatos do celular; os que consegui ler foram mantidos: { $detalhe }
aviso-android-mensagens-incompleto = Não consegui ler todas as mensagens SMS do celular; as que consegui ler foram mantidas: { $detalhe }
aviso-android-chamadas-incompleto = Não consegui ler todo o histórico de chamadas do celular; as chamadas que consegui ler foram mantidas: { $detalhe }
aviso-android-whatsapp = No Android, o WhatsApp guarda as conversas criptografadas. O app salva fotos, áudios, vídeos e documentos; as mensagens de texto voltam pelo backup do próprio WhatsApp.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] Não consegui ler até o fim { $n } pasta do celular; o que havia nela ficou de fora da análise: { $pasta }
       *[other] Não consegui ler até o fim { $n } pastas do celular; o que havia nelas ficou de fora da análise. A primeira: { $pasta }
    }
aviso-android-pastas-demais = Este celular tem pastas e arquivos demais para ler até o fim: parei de procurar em { $pasta }. O que encontrei até ali está na análise; o resto ficou de fora.
aviso-iphone-contatos = Não consegui ler os contatos: { $detalhe }
aviso-iphone-mensagens = Não consegui ler as mensagens: { $detalhe }
aviso-iphone-whatsapp = Não consegui ler as conversas do WhatsApp: { $detalhe }
aviso-iphone-chamadas = Não consegui ler as chamadas: { $detalhe }
aviso-iphone-fotos = Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo assim, pela data do arquivo): { $detalhe }
aviso-iphone-contatos-incompleto = Não consegui ler todos os contatos; os que consegui ler foram mantidos: { $detalhe }
aviso-iphone-mensagens-incompleto = Não consegui ler todas as mensagens; as que consegui ler foram mantidas: { $detalhe }
aviso-iphone-whatsapp-incompleto = Não consegui ler todas as conversas do WhatsApp; o que consegui ler foi mantido: { $detalhe }
aviso-iphone-chamadas-incompleto = Não consegui ler todas as chamadas; as que consegui ler foram mantidas: { $detalhe }
aviso-iphone-fotos-incompleto = Não consegui ler a biblioteca de fotos inteira (todas as fotos são salvas mesmo assim, algumas pela data do arquivo): { $detalhe }
aviso-iphone-manifesto-incompleto = Não consegui ler toda a lista de arquivos do backup; os arquivos cuja entrada não consegui ler ficaram de fora: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] Não consegui ler { $n } pasta ou arquivo: { $pasta }
       *[other] Não consegui ler { $n } pastas ou arquivos; o primeiro: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = nomes demais repetidos
problema-criar-arquivo = não consegui criar o arquivo no destino: { $detalhe }
problema-leitura-parou = a leitura parou no meio: { $detalhe }
problema-origem-ilegivel = não consegui ler o arquivo na origem: { $detalhe }
problema-gravacao-parou = a gravação no destino parou no meio: { $detalhe }
problema-sha-gravado = o arquivo gravado não bate com o que foi lido (disco com defeito ou cheio?)
problema-sha-origem = o arquivo mudou no celular enquanto era copiado, ou a cópia veio diferente; vale salvar de novo
problema-pagina-conversa = não consegui criar a página da conversa: { $detalhe }
problema-gravar-conversa = não consegui gravar a conversa: { $detalhe }
problema-indice = não consegui gravar o índice: { $detalhe }
problema-contatos = não consegui gravar os contatos: { $detalhe }
problema-chamadas = não consegui gravar as chamadas: { $detalhe }
problema-relatorio = não consegui gravar este arquivo: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = anexo não salvo
html-sub-conversa =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    } · salvo do { $aparelho } pelo Pelorin
html-mensagens =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    }
html-conversas =
    { $n ->
        [one] { $n } conversa
       *[other] { $n } conversas
    }

## Relatório

rel-titulo = Relatório · { $aparelho }
rel-h1 = Relatório do resgate
rel-periodo = De { $inicio } a { $fim } · Pelorin { $versao }
rel-col-categoria = Categoria
rel-col-itens = Itens
rel-col-arquivos = Arquivos
rel-col-tamanho = Tamanho
rel-conferidos =
    { $n ->
        [one] { $n } arquivo gravado e conferido pelo SHA-256 depois de gravado.
       *[other] { $n } arquivos gravados e conferidos pelo SHA-256 depois de gravados.
    }
rel-conferidos-origem = { $n } conferidos também com o SHA-256 calculado no próprio celular.
rel-sem-problemas = Nenhum problema: tudo foi salvo e conferido.
rel-problemas = Problemas
rel-avisos = Avisos da leitura
rel-json = A lista completa dos arquivos, com o SHA-256 de cada um, está em relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = As ferramentas do Google ainda não foram baixadas.
app-abrindo-backup = Abrindo o backup…
app-lendo-backup = Lendo o backup…
app-nada-aberto = Nada aberto.
app-escolha-categoria = Escolha pelo menos uma categoria.
