# As frases do programa sobre categorias, erros, avisos e relatório ficam em celular.ftl e valem aqui também.
# O que está entre chaves, como { $n }, é uma variável: não traduza.
# O texto entre asteriscos duplos, como **isto**, aparece em negrito.

## Barra de título

tb-so-leitura = Só leitura · nada é gravado no celular
tb-idioma = Idioma
tb-tema = Tema claro/escuro
tb-minimizar = Minimizar
tb-maximizar = Maximizar
tb-fechar = Fechar

## Números

sem-data = sem data
de-total = { $feitos } de { $total }
itens =
    { $n ->
        [one] { $n } item
       *[other] { $n } itens
    }
duracao = { $min }min { $s }s
qtd-fotos =
    { $n ->
        [one] { $n } foto ou vídeo
       *[other] { $n } fotos e vídeos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversa
       *[other] { $n } conversas
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } item
       *[other] { $n } itens
    }
qtd-contatos =
    { $n ->
        [one] { $n } contato
       *[other] { $n } contatos
    }
qtd-chamadas =
    { $n ->
        [one] { $n } chamada
       *[other] { $n } chamadas
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } gravação
       *[other] { $n } gravações
    }
qtd-arquivos =
    { $n ->
        [one] { $n } arquivo
       *[other] { $n } arquivos
    }

## Trilha de passos

rail-titulo = Seu resgate
rail-versao = Versão { $versao }
passo-fonte = De onde ler
passo-analise = O que dá para salvar
passo-salvar = Onde salvar
passo-pronto = Pronto
passo-fonte-iphone = Backup do iPhone
passo-fonte-android = Android pelo cabo
passo-fonte-pasta = Cartão ou pasta
passo-lendo = Lendo…
passo-erro-leitura = Não deu para ler
passo-em-andamento = Em andamento
passo-erro-salvar = Não deu certo
passo-escolha-destino = Escolha onde salvar
passo-n = Passo { $n } de 4
origem = Origem
origem-dica = O celular e o backup são abertos só para leitura
origem-so-leitura = só leitura, nunca alterado

## Comum

cancelar = Cancelar
voltar = Voltar
tentar-de-novo = Tentar de novo

## Tela da origem

fonte-titulo = De onde vamos salvar?
fonte-lead = O app só lê: nada é gravado no celular nem no backup. Você vê tudo o que dá para salvar antes de decidir.
fonte-rodape = Tudo fica no seu computador. Nada vai para a internet.
fonte-seguir = Ver o que dá para salvar
aba-iphone = iPhone ou iPad
aba-iphone-sub = Pelo backup feito no PC
aba-android = Android
aba-android-sub = Pelo cabo USB
aba-pasta = Cartão ou pasta
aba-pasta-sub = SD, pen drive ou cópia do celular
iphone-escolher-pasta = Escolher a pasta do backup do iPhone
iphone-procurando = Procurando backups neste computador…
iphone-vazio-titulo = Nenhum backup de iPhone neste computador
iphone-vazio-texto = O iPhone não deixa programas lerem o aparelho direto: o caminho é um backup, que é grátis. O app procura backups em { "~/Library/Application Support/MobileSync/Backup" }. No Linux, o backup se faz com o idevicebackup2 (pacote libimobiledevice-utils do Debian): com o iPhone ligado pelo cabo e “Confiar” tocado, rode { "idevicebackup2 backup --full" } seguido de uma pasta. Se for outra pasta, escolha com “Escolher outra pasta de backup” a que ele cria dentro dela, com o identificador do iPhone no nome.
iphone-ver-passos = Ver o passo a passo
iphone-backups = Backups
iphone-backup-de = Backup de { $data }
iphone-data-desconhecida = Data desconhecida
iphone-criptografado = Criptografado
iphone-incompleto = Incompleto
iphone-senha = Senha do backup
iphone-senha-dica = A senha escolhida ao ativar a criptografia
iphone-senha-nota = É a senha do backup, não a do iPhone. O app não guarda nem envia a senha. Sem ela, não há como abrir um backup criptografado.
iphone-outra-pasta = Escolher outra pasta de backup
iphone-como-backup = Como fazer um backup novo
android-antes-titulo = Antes do primeiro uso com Android
android-antes-texto = Para conversar com o celular pelo cabo, o app usa as ferramentas oficiais do Google (Android SDK Platform-Tools, cerca de 7 MB). Elas não vêm no instalador: são baixadas direto dos servidores do Google, uma vez só.
android-concordo = Concordo em baixar as ferramentas do Google.
android-concordo-termos = O download segue os termos do Google
android-concordo-fim = ; nenhum dado meu é enviado.
android-baixar = Baixar do Google
android-celulares = Celulares
android-procurando = Procurando o celular…
android-procurando-sub = Ligue o cabo e siga os passos abaixo.
android-pronto = Pronto
android-permitir = Toque em “Permitir” no celular
android-sem-resposta = Sem resposta: tire e ponha o cabo
android-sem-permissao = Sem permissão de acesso
android-sem-permissao-nota = O sistema não deixa este programa acessar o celular pelo USB. No Linux, isso costuma se resolver pondo seu usuário no grupo **plugdev** e instalando a regra udev do fabricante do celular; depois, saia da sessão, entre de novo e tire e ponha o cabo.
android-preparar = Como preparar o celular (uma vez só)
android-passo-1 = Em **Configurações › Sobre o telefone**, toque 7 vezes em **Número da versão** (em alguns aparelhos, fica em “Informações do software”).
android-passo-2 = Volte e abra **Opções do desenvolvedor**. Ative **Depuração USB**.
android-passo-3 = Ligue o cabo no PC (um cabo de dados, não só de carga) e desbloqueie o celular.
android-passo-4 = Na pergunta “Permitir depuração USB?”, marque “Sempre permitir” e toque em **Permitir**.
android-tela-quebrada-nota = Tela quebrada? Dá para usar um mouse com adaptador OTG. Depois do resgate, você pode desligar a depuração USB nas mesmas opções.
android-procurar = Procurar de novo
android-guia-tela = Tela quebrada
android-guia-pc = O PC não reconhece o celular
pasta-titulo = Cartão de memória, pen drive ou pasta
pasta-texto = O app separa fotos, vídeos, áudios do WhatsApp e documentos, organiza por mês e devolve o nome original ao que estava na lixeira do Android. Fotos apagadas do cartão são trabalho do Corvane, que procura arquivos apagados em cartões e discos.
pasta-escolher = Escolher o cartão ou a pasta
pasta-escolher-outra = Escolher outra

## Tela da análise

lendo-titulo = Lendo o celular
lendo-nota = Só leitura: nada é alterado. Celulares com muitas fotos podem levar alguns minutos.
erro-leitura-titulo = Não deu para ler
erro-leitura-adb = Confira se o celular continua desbloqueado e com o cabo ligado. Se o celular perguntar de novo, toque em “Permitir”.
analise-backup-de = backup de { $data }
analise-titulo = Isto é o que dá para salvar
analise-vazia = Não encontrei nada para salvar
analise-vazia-nota = Confira se escolheu o backup ou a pasta certa. Num backup muito antigo ou vazio, pode não haver fotos nem conversas.
analise-salvar-cat = Salvar { $categoria }
analise-na-lixeira = { $n } na lixeira
analise-outro-celular = Outro celular
analise-marcados =
    { $n ->
        [one] { $n } item marcado
       *[other] { $n } itens marcados
    }
analise-seguir = Escolher onde salvar
previa = Prévia
previa-mais = Mostrar mais
previa-lixeira = Lixeira
previa-mensagens =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    }
previa-anexos =
    { $n ->
        [one] { $n } anexo
       *[other] { $n } anexos
    }

## Tela de salvar

salvar-titulo = Onde salvar?
salvar-salvando = Salvando no seu PC
salvar-lead = Tudo vai para uma pasta nova, com o nome do aparelho e a data. Nada é sobrescrito, e cada arquivo é conferido depois de gravado.
salvar-destino = Pasta de destino
salvar-escolher = Escolher onde salvar
salvar-trocar = Trocar
salvar-espaco = Precisa de espaço para cerca de { $tamanho }. Um HD externo é uma boa ideia para deixar uma segunda cópia.
salvar-como-conversas = Cada conversa vira uma página que abre no navegador, com fotos e áudios ao lado
salvar-como-contatos = { $contatos }.vcf (abre no Outlook, Google e celulares) e uma planilha
salvar-como-chamadas = Planilha { $chamadas }.csv
salvar-como-fotos = Organizadas por mês
salvar-como-outros = Na pasta da categoria
salvar-comecando = Começando…
salvar-tudo = Salvar tudo

## Tela do relatório

pronto-titulo = Tudo salvo no seu PC
pronto-com-avisos = Salvo, com alguns avisos
pronto-lead = { $itens } itens e { $arquivos } arquivos ({ $tamanho }), cada um conferido pelo SHA-256 depois de gravado.
pronto-pasta = Pasta do resgate
pronto-abrir-pasta = Abrir a pasta
pronto-ver-relatorio = Ver o relatório
pronto-atencao = O que precisa de atenção
pronto-segunda-copia = Guarde uma segunda cópia desta pasta num HD externo ou na nuvem. Uma cópia só, num computador só, ainda pode se perder.
pronto-outro-celular = Resgatar outro celular

## Dados de exemplo (só na demonstração, fora do programa)

ex-aparelho-iphone = iPhone da Ana
ex-aparelho-ipad = iPad da Bia
ex-gravacao = Gravação
ex-problema = o arquivo parou de responder no meio da cópia
ex-contatos = Ana Souza|Bruno Lima|Carla Dias|Diego Alves|Elisa Rocha|Fábio Nunes|Gabi Martins
ex-conversas = Família|Trabalho|Mãe|Futebol de quinta|Condomínio
ex-trechos = Chego às 8, me espera no portão|Mandei o arquivo por e-mail|Beijo, até domingo!|Quem leva a bola?|A água volta às 14h
