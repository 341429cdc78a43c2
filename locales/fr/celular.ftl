### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Photos et vidéos
cat-mensagens = Messages
cat-whatsapp = WhatsApp
cat-contatos = Contacts
cat-chamadas = Appels
cat-gravacoes = Enregistrements
cat-arquivos = Fichiers

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Reçu
chamada-feita = Émis
chamada-perdida = Manqué
chamada-recusada = Refusé

## Nomes genéricos

celular = Téléphone
celular-android = Téléphone Android
sem-nome = Sans nom
conversa-sem-titulo = Conversation
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = Sans date
pasta-apagadas = Supprimés récemment
pasta-lixeira = Corbeille
pasta-anexos = pièces jointes
pasta-nao-existe = le dossier { $pasta } n’existe pas
pasta-destino-invalida = la destination choisie n’est pas un chemin de dossier valide

## Arquivos de um salvamento

arquivo-relatorio = Rapport
arquivo-todas-conversas = Toutes les conversations
arquivo-contatos = contacts
arquivo-chamadas = appels

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Nom|Entreprise|Téléphones|E-mails
csv-chamadas = Date|Type|Numéro|Nom|Durée (s)

## Erros

erro-io = Impossible de lire ou d’écrire un fichier : { $detalhe }
erro-nao-e-backup = Ce dossier ne ressemble pas à une sauvegarde d’iPhone faite sur le PC ({ $detalhe }).
erro-backup-incompleto = Cette sauvegarde est restée inachevée. Faites une nouvelle sauvegarde avec idevicebackup2 (paquet Debian libimobiledevice-utils) : l’iPhone branché par le câble, lancez { "idevicebackup2 backup --full" } suivi d’un dossier, puis réessayez.
erro-pede-senha = Cette sauvegarde est chiffrée. Saisissez le mot de passe choisi lors de l’activation du chiffrement.
erro-senha-errada = Le mot de passe n’ouvre pas cette sauvegarde. Vérifiez les majuscules et les minuscules, puis réessayez.
erro-formato = J’ai trouvé un fichier dans un format que je ne reconnais pas : { $detalhe }
erro-banco = Impossible de lire une base de données du téléphone : { $detalhe }
erro-adb = Impossible de communiquer avec le téléphone par le câble : { $detalhe }
erro-cancelado = Annulé.

## Android e adb

adb-resposta-invalida = réponse invalide d’adb
adb-resposta-inesperada = réponse inattendue d’adb
adb-recusou = le téléphone a refusé la demande
adb-celular-saiu = le téléphone a été déconnecté avant la fin de sa réponse
adb-celular-calado = le téléphone a cessé de répondre
adb-pedido-calado = le téléphone n’a pas répondu à cette demande, bien qu’il réponde encore aux autres
adb-comando-interrompido = le téléphone a interrompu la commande avant la fin de sa réponse
android-nao-libera = l’appareil ne le permet pas

## Ferramentas do Google (adb)

ferramentas-falha-download = impossible de télécharger les outils de Google : { $detalhe }
ferramentas-sem-adb = le paquet de Google ne contient pas adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db sans la table Files
backup-arquivo-sem-chave = fichier sans clé dans une sauvegarde chiffrée
backup-arquivo-sumiu = le fichier n’est plus dans la sauvegarde
backup-blocos-incompletos = fichier chiffré dont la taille ne tombe pas juste en blocs

## Avisos da leitura

aviso-android-contatos = Ce téléphone ne donne pas accès à ses contacts par le câble. Ils se trouvent généralement dans votre compte Google (https://contacts.google.com).
aviso-android-mensagens = Ce téléphone ne donne pas accès à ses SMS par le câble (c’est le cas de nombreux appareils récents).
aviso-android-chamadas = Ce téléphone ne donne pas accès à son historique d’appels par le câble.
aviso-android-contatos-incompleto = Impossible de lire tous les contacts du téléphone ; ceux qui ont pu être lus ont été conservés : { $detalhe }
aviso-android-mensagens-incompleto = Impossible de lire tous les SMS du téléphone ; ceux qui ont pu être lus ont été conservés : { $detalhe }
aviso-android-chamadas-incompleto = Impossible de lire tout l’historique d’appels du téléphone ; les appels qui ont pu être lus ont été conservés : { $detalhe }
aviso-android-whatsapp = Sur Android, WhatsApp garde les conversations chiffrées. L’app enregistre les photos, les audios, les vidéos et les documents ; les messages texte se récupèrent avec la sauvegarde de WhatsApp lui-même.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] Impossible de lire jusqu’au bout { $n } dossier du téléphone ; son contenu est resté hors de l’analyse : { $pasta }
       *[other] Impossible de lire jusqu’au bout { $n } dossiers du téléphone ; leur contenu est resté hors de l’analyse. Le premier : { $pasta }
    }
aviso-android-pastas-demais = Ce téléphone contient trop de dossiers et de fichiers pour être lu jusqu’au bout : la recherche s’est arrêtée à { $pasta }. Ce qui a été trouvé jusque-là figure dans l’analyse ; le reste en est absent.
aviso-iphone-contatos = Impossible de lire les contacts : { $detalhe }
aviso-iphone-mensagens = Impossible de lire les messages : { $detalhe }
aviso-iphone-whatsapp = Impossible de lire les conversations WhatsApp : { $detalhe }
aviso-iphone-chamadas = Impossible de lire les appels : { $detalhe }
aviso-iphone-fotos = Impossible de lire la photothèque (les photos sont enregistrées quand même, d’après la date du fichier) : { $detalhe }
aviso-iphone-contatos-incompleto = Impossible de lire tous les contacts ; ceux qui ont pu être lus ont été conservés : { $detalhe }
aviso-iphone-mensagens-incompleto = Impossible de lire tous les messages ; ceux qui ont pu être lus ont été conservés : { $detalhe }
aviso-iphone-whatsapp-incompleto = Impossible de lire toutes les conversations WhatsApp ; ce qui a pu être lu a été conservé : { $detalhe }
aviso-iphone-chamadas-incompleto = Impossible de lire tous les appels ; ceux qui ont pu être lus ont été conservés : { $detalhe }
aviso-iphone-fotos-incompleto = Impossible de lire toute la photothèque (toutes les photos sont enregistrées quand même, certaines d’après la date du fichier) : { $detalhe }
aviso-iphone-manifesto-incompleto = Impossible de lire toute la liste des fichiers de la sauvegarde ; les fichiers dont l’entrée n’a pas pu être lue sont laissés de côté : { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] Impossible de lire { $n } dossier ou fichier : { $pasta }
       *[other] Impossible de lire { $n } dossiers ou fichiers ; le premier : { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = trop de noms répétés
problema-criar-arquivo = impossible de créer le fichier dans la destination : { $detalhe }
problema-leitura-parou = la lecture s’est arrêtée en cours de route : { $detalhe }
problema-origem-ilegivel = impossible de lire le fichier à la source : { $detalhe }
problema-gravacao-parou = l’écriture dans la destination s’est arrêtée en cours de route : { $detalhe }
problema-sha-gravado = le fichier écrit ne correspond pas à ce qui a été lu (disque défectueux ou plein ?)
problema-sha-origem = le fichier a changé sur le téléphone pendant la copie, ou la copie est différente ; mieux vaut enregistrer à nouveau
problema-pagina-conversa = impossible de créer la page de la conversation : { $detalhe }
problema-gravar-conversa = impossible d’écrire la conversation : { $detalhe }
problema-indice = impossible d’écrire l’index : { $detalhe }
problema-contatos = impossible d’écrire les contacts : { $detalhe }
problema-chamadas = impossible d’écrire les appels : { $detalhe }
problema-relatorio = impossible d’écrire ce fichier : { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = pièce jointe non enregistrée
html-sub-conversa =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    } · enregistré depuis { $aparelho } par Pelorin
html-mensagens =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    }
html-conversas =
    { $n ->
        [one] { $n } conversation
       *[other] { $n } conversations
    }

## Relatório

rel-titulo = Rapport · { $aparelho }
rel-h1 = Rapport de sauvetage
rel-periodo = Du { $inicio } au { $fim } · Pelorin { $versao }
rel-col-categoria = Catégorie
rel-col-itens = Éléments
rel-col-arquivos = Fichiers
rel-col-tamanho = Taille
rel-conferidos =
    { $n ->
        [one] { $n } fichier écrit et vérifié par SHA-256 après l’écriture.
       *[other] { $n } fichiers écrits et vérifiés par SHA-256 après l’écriture.
    }
rel-conferidos-origem = { $n } vérifiés aussi avec le SHA-256 calculé sur le téléphone lui-même.
rel-sem-problemas = Aucun problème : tout a été enregistré et vérifié.
rel-problemas = Problèmes
rel-avisos = Avertissements de la lecture
rel-json = La liste complète des fichiers, avec le SHA-256 de chacun, se trouve dans relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = Les outils de Google n’ont pas encore été téléchargés.
app-abrindo-backup = Ouverture de la sauvegarde…
app-lendo-backup = Lecture de la sauvegarde…
app-nada-aberto = Rien n’est ouvert.
app-escolha-categoria = Choisissez au moins une catégorie.
