window.moduleLoaded = true;
document.getElementById('blank-prevented').addEventListener('click', (event) => event.preventDefault());
